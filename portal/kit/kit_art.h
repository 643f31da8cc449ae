// The kit's own artwork, drawn in code: window button glyphs, the title
// icon and the pictures of the form skin, registered once as named
// pictures so that forms load them by name.
#pragma once
#include <QImage>
#include <string>

namespace kit {

enum class Glyph { Close, Max, Restore, Min, TitleIcon };
enum class GlyphState { Normal, Hover, Down };

QImage DrawGlyph(Glyph g, GlyphState s, int width, int height);
// Registers "Client_Back", "Client_Title", "Min_Down" ... "Close_Normal" and
// the dialog's title button pictures (idempotent).
void RegisterKitArt();

}  // namespace kit
