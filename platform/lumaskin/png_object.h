// TPNGObject: a PNG picture with per-pixel alpha, kept as a 32-bit image.
// Named pictures ("resources") are registered once per process and loaded
// by name, as the original loads them from a module's resources.
#pragma once
#include <QImage>
#include <QRect>
#include <functional>
#include <string>

class QPainter;

namespace lumaskin {

enum PngColorType : int { COLOR_GRAYSCALE = 0, COLOR_RGB = 2, COLOR_PALETTE = 3, COLOR_RGBALPHA = 6 };

struct PngHeader {
    int Width = 0, Height = 0, BitDepth = 8, ColorType = COLOR_RGBALPHA;
};

class TPNGObject {
public:
    TPNGObject() = default;
    // A blank picture, fully transparent when it has alpha.
    TPNGObject(int colorType, int bitDepth, int width, int height);
    virtual ~TPNGObject() = default;
    TPNGObject(const TPNGObject&) = delete;
    TPNGObject& operator=(const TPNGObject&) = delete;

    virtual void Assign(const TPNGObject* source);   // nullptr empties
    void AssignImage(const QImage& image, int colorType = COLOR_RGBALPHA);
    bool LoadFromFile(const std::string& fileName);
    virtual bool LoadFromStream(const std::string& bytes);
    bool LoadFromResourceName(const std::string& name);
    bool SaveToFile(const std::string& fileName) const;

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    bool Empty() const { return image_.isNull() || image_.width() <= 0 || image_.height() <= 0; }
    PngHeader GetHeader() const { return {Width(), Height(), 8, colorType_}; }
    void Resize(int width, int height);
    void CreateAlpha();
    bool HasAlpha() const { return colorType_ == COLOR_RGBALPHA; }

    // Writable rows: the 32-bit pixels of a row, and its alpha bytes (one
    // per pixel; null when the picture has no alpha channel).
    struct AlphaScanline {
        uint8_t* row = nullptr;
        uint8_t& operator[](int x) const { return row[x * 4 + kAlphaByte]; }
        explicit operator bool() const { return row != nullptr; }
    };
    uint8_t* GetScanline(int row) { return image_.scanLine(row); }
    AlphaScanline GetAlphaScanline(int row) { return {HasAlpha() ? image_.scanLine(row) : nullptr}; }

    uint8_t Alpha(int x, int y) const;
    void SetAlpha(int x, int y, uint8_t a);
    QRgb Pixel(int x, int y) const { return image_.pixel(x, y); }
    void SetPixel(int x, int y, QRgb v) { image_.setPixel(x, y, v); }

    // Copies src (alpha included) into dest's destRect, scaling as needed.
    void DrawToPng(TPNGObject& dest, const QRect& destRect, const QRect& srcRect) const;
    void Draw(QPainter& p, const QRect& rect) const;   // scales to rect

    const QImage& Image() const { return image_; }
    QImage& MutableImage() { return image_; }
    void Changed();

    std::function<void(TPNGObject*)> OnChange;

    // Named pictures of the process.
    static void RegisterResource(const std::string& name, const QImage& image);
    static bool HasResource(const std::string& name);

protected:
    // Where the alpha byte of a 32-bit pixel lies in memory.
    static constexpr int kAlphaByte = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 3 : 0;
    QImage image_;   // Format_ARGB32 (not premultiplied)
    int colorType_ = COLOR_RGBALPHA;
};

}  // namespace lumaskin
