// Base of the portal's objects that are passed around by reference between
// modules (value bags, session objects, hash-table entries): one polymorphic
// root, so a holder can free or dynamic_cast what it is given.
#pragma once

namespace portal {

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
    virtual ~TObject();
};

// The date-time of the portal's value bags and records: days since
// 1899-12-30, the fraction being the time of day.
using TDateTime = double;

}  // namespace portal
