// The upgrade plate configuration document the plate program reads: typed
// access to its elements (displays, plate definitions, rectangle definitions
// and their actions) over one XML document that keeps everything else.
#pragma once
#include <memory>
#include <string>

namespace harrowport {

class IXMLRectType {
public:
    static constexpr const char* kIID = "{BED215AD-D95E-4922-9E64-687BC61B3A18}";
    virtual ~IXMLRectType() = default;
    virtual std::string GetContent() const = 0;
    virtual void SetContent(const std::string& value) = 0;
};

class IXMLRectActionType {
public:
    static constexpr const char* kIID = "{98217C79-FA80-4195-A2EE-FC1A41CF30AE}";
    virtual ~IXMLRectActionType() = default;
    virtual std::string GetType() const = 0;
    virtual std::string GetAction() const = 0;
    virtual std::string GetContent() const = 0;
    virtual void SetType(const std::string& value) = 0;
    virtual void SetAction(const std::string& value) = 0;
    virtual void SetContent(const std::string& value) = 0;
};

// What every list element offers: its items carry one tag. Reading an index
// that does not exist throws std::out_of_range.
template <class Item>
class IXMLNodeCollection {
public:
    virtual ~IXMLNodeCollection() = default;
    virtual int GetCount() const = 0;
    virtual std::shared_ptr<Item> Get(int index) const = 0;
    // Appends a new item element and answers it.
    virtual std::shared_ptr<Item> Add() = 0;
    // Inserts a new item element before the item at index (at the end when
    // index is the count) and answers it.
    virtual std::shared_ptr<Item> Insert(int index) = 0;
    virtual void Delete(int index) = 0;
    // Removes the item; its former index, -1 when it is not in this list.
    virtual int Remove(const std::shared_ptr<Item>& item) = 0;
    virtual void Clear() = 0;
};

class IXMLRectActionsType : public IXMLNodeCollection<IXMLRectActionType> {
public:
    static constexpr const char* kIID = "{81C76B18-CD15-4F5C-9503-D86234C0E7A3}";
};

class IXMLRectDefType {
public:
    static constexpr const char* kIID = "{D44617C1-B779-4F8F-8ED7-A12CD807CE94}";
    virtual ~IXMLRectDefType() = default;
    virtual std::string GetName() const = 0;
    virtual std::string GetComment() const = 0;
    virtual std::shared_ptr<IXMLRectType> GetRect() = 0;
    virtual std::shared_ptr<IXMLRectActionsType> GetRectActions() = 0;
    virtual void SetName(const std::string& value) = 0;
    virtual void SetComment(const std::string& value) = 0;
};

class IXMLRectDefsType : public IXMLNodeCollection<IXMLRectDefType> {
public:
    static constexpr const char* kIID = "{1FC45BDF-4517-4378-9AA5-477AD2F63C92}";
};

class IXMLPlateDefType {
public:
    static constexpr const char* kIID = "{C0F9CA09-EBA2-48CC-87E9-A07E3A8E6ED0}";
    virtual ~IXMLPlateDefType() = default;
    virtual std::string GetName() const = 0;
    virtual std::string GetComment() const = 0;
    virtual std::string GetType() const = 0;
    virtual std::string GetDrawArea() const = 0;
    // The attribute as an integer; throws std::invalid_argument when it is
    // missing or not an integer.
    virtual int GetAlphaX() const = 0;
    virtual int GetAlphaY() const = 0;
    virtual std::string GetContent() const = 0;
    virtual void SetName(const std::string& value) = 0;
    virtual void SetComment(const std::string& value) = 0;
    virtual void SetType(const std::string& value) = 0;
    virtual void SetDrawArea(const std::string& value) = 0;
    virtual void SetAlphaX(int value) = 0;
    virtual void SetAlphaY(int value) = 0;
    virtual void SetContent(const std::string& value) = 0;
};

class IXMLPlateDefsType : public IXMLNodeCollection<IXMLPlateDefType> {
public:
    static constexpr const char* kIID = "{7BFCC1D3-A413-4761-AABA-B637F8504111}";
};

class IXMLPlateType {
public:
    static constexpr const char* kIID = "{E6737E19-FBB2-48DA-9EBE-6C94B882AEDE}";
    virtual ~IXMLPlateType() = default;
    virtual std::string GetName() const = 0;
    virtual std::string GetRects() const = 0;
    virtual void SetName(const std::string& value) = 0;
    virtual void SetRects(const std::string& value) = 0;
};

class IXMLPlatesType : public IXMLNodeCollection<IXMLPlateType> {
public:
    static constexpr const char* kIID = "{CA3323F9-DFD9-4A3B-838D-9DDE76C78BE7}";
};

class IXMLDisplayType {
public:
    static constexpr const char* kIID = "{3BF1B50B-99A6-4085-BCF3-F81AD5519551}";
    virtual ~IXMLDisplayType() = default;
    virtual std::string GetName() const = 0;
    virtual std::string GetComment() const = 0;
    virtual std::string GetType() const = 0;
    virtual std::string GetBkColor() const = 0;
    virtual std::string GetWidth() const = 0;
    virtual std::string GetHeight() const = 0;
    virtual std::string GetAutoSwitch() const = 0;
    virtual std::string GetSwitchInterval() const = 0;
    virtual std::string GetAnimation() const = 0;
    virtual std::string GetBkImage() const = 0;
    virtual std::shared_ptr<IXMLPlatesType> GetPlates() = 0;
    virtual void SetName(const std::string& value) = 0;
    virtual void SetComment(const std::string& value) = 0;
    virtual void SetType(const std::string& value) = 0;
    virtual void SetBkColor(const std::string& value) = 0;
    virtual void SetWidth(const std::string& value) = 0;
    virtual void SetHeight(const std::string& value) = 0;
    virtual void SetAutoSwitch(const std::string& value) = 0;
    virtual void SetSwitchInterval(const std::string& value) = 0;
    virtual void SetAnimation(const std::string& value) = 0;
    virtual void SetBkImage(const std::string& value) = 0;
};

// The Display elements directly under the root.
class IXMLDisplayTypeList : public IXMLNodeCollection<IXMLDisplayType> {
public:
    static constexpr const char* kIID = "{3BCB1976-96F0-4E83-A8CE-596F069B297A}";
};

class IXMLUpgradeConfigType {
public:
    static constexpr const char* kIID = "{35D1FA02-D28B-4C65-A893-A99B67E8FC00}";
    virtual ~IXMLUpgradeConfigType() = default;
    virtual std::string GetVersion() const = 0;
    // A missing RectDefs or PlateDefs element is created on reading.
    virtual std::shared_ptr<IXMLRectDefsType> GetRectDefs() = 0;
    virtual std::shared_ptr<IXMLPlateDefsType> GetPlateDefs() = 0;
    virtual std::shared_ptr<IXMLDisplayTypeList> GetDisplay() = 0;
    virtual void SetVersion(const std::string& value) = 0;
};

// Loads the file; throws std::runtime_error with the XML layer's text when it
// cannot be read or parsed or its root is not "UpgradeConfig". A file that
// declares a GBK-family encoding is read as GBK and saved as GBK again.
// The document lives as long as any interface of it is held.
std::shared_ptr<IXMLUpgradeConfigType> LoadUpgradeConfig(const std::string& fileName);
// Saves the whole document, indented, through a temporary file renamed over
// the target; throws std::runtime_error when it cannot be written.
void SaveUpgradeConfig(const std::string& fileName, const std::shared_ptr<IXMLUpgradeConfigType>& config);

}  // namespace harrowport
