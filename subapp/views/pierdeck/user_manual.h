// The user manual offered for saving ("Tessaline用户手册.docx" in the
// sub-application's help folder).
#pragma once

namespace pierdeck {

// Tells the user when the manual is missing; otherwise asks for a target
// through the save dialog and copies the manual there, never over an
// existing file. True when copied.
bool OfferUserManual();

}  // namespace pierdeck
