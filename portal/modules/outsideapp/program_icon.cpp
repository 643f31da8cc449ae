// A program's icon from its desktop entry and the icon themes (XDG icon
// theme layout: <data dir>/icons/<theme>/<size>/apps, then <data dir>/pixmaps).
#include "portal/modules/outsideapp/program_icon.h"

#include <QIcon>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <cstdlib>
#include <filesystem>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/modules/outsideapp/trd_search.h"

namespace keelhub {
namespace {

namespace fs = std::filesystem;

constexpr int kIconSize = 48;

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return !a.empty() && !b.empty() && fs::equivalent(a, b, ec) && !ec;
}

std::vector<std::string> DataDirs() {
    std::vector<std::string> dirs;
    const char* home = std::getenv("HOME");
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome)
        dirs.push_back(dataHome);
    else if (home && *home)
        dirs.push_back(std::string(home) + "/.local/share");
    const char* more = std::getenv("XDG_DATA_DIRS");
    for (const std::string& d : winsys::Split(more && *more ? more : "/usr/local/share:/usr/share", ':', false))
        if (!d.empty()) dirs.push_back(d);
    return dirs;
}

// The file of an icon name in the fallback theme every icon is installed
// into, the nearest size at or above 48 first, then the plain pixmaps.
std::string IconFileOf(const std::string& name) {
    if (name.empty()) return {};
    if (name[0] == '/') return winsys::FileExists(name) ? name : std::string();
    static const char* sizes[] = {"48x48", "64x64", "72x72", "96x96", "128x128", "256x256", "512x512",
                                  "scalable", "32x32", "24x24", "16x16"};
    static const char* types[] = {".png", ".svg", ".xpm"};
    for (const std::string& dir : DataDirs()) {
        for (const char* size : sizes)
            for (const char* type : types)
                if (const std::string f = dir + "/icons/hicolor/" + size + "/apps/" + name + type; winsys::FileExists(f))
                    return f;
        // A pixmap may be named with its extension.
        if (const std::string f = dir + "/pixmaps/" + name; name.find('.') != std::string::npos && winsys::FileExists(f))
            return f;
        for (const char* type : types)
            if (const std::string f = dir + "/pixmaps/" + name + type; winsys::FileExists(f)) return f;
    }
    return {};
}

// The picture at 48 by 48, kept in proportion and centred.
QImage IconPicture(const QIcon& icon) {
    const QImage src = icon.pixmap(QSize(kIconSize, kIconSize)).toImage();
    if (src.isNull()) return {};
    QImage out(kIconSize, kIconSize, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    const QImage scaled = src.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter p(&out);
    p.drawImage((kIconSize - scaled.width()) / 2, (kIconSize - scaled.height()) / 2, scaled);
    return out;
}

}  // namespace

std::string DesktopEntryIcon(const std::string& programFile) {
    std::error_code ec;
    for (const std::string& folder : TAutoSearch3rdPro::SearchFolders()) {
        for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec) || winsys::AsciiLower(it->path().extension().string()) != ".desktop")
                continue;
            TShortcut s;
            if (TAutoSearch3rdPro::ResolveDesktopEntry(it->path().string(), s) && !s.icon.empty() &&
                SameFile(s.target, programFile))
                return s.icon;
        }
        ec.clear();
    }
    return {};
}

QImage ProgramIconImage(const std::string& programFile, const std::string& iconName) {
    QIcon icon;
    const std::string name = iconName.empty() ? DesktopEntryIcon(programFile) : iconName;
    if (const std::string file = IconFileOf(name); !file.empty())
        icon = QIcon(QString::fromStdString(file));
    else if (!name.empty() && name[0] != '/')
        icon = QIcon::fromTheme(QString::fromStdString(name));
    // A program without an icon of its own shows as the desktop shows any program.
    if (icon.isNull()) icon = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    return IconPicture(icon);
}

bool SaveProgramIcon(const std::string& programFile, const std::string& iconFile) {
    const QImage picture = ProgramIconImage(programFile);
    if (picture.isNull()) return false;
    std::error_code ec;
    fs::create_directories(fs::path(iconFile).parent_path(), ec);
    QImageWriter writer(QString::fromStdString(iconFile), "ico");
    if (writer.write(picture)) return true;
    std::remove(iconFile.c_str());
    return false;
}

}  // namespace keelhub
