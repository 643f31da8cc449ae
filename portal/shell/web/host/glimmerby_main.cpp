// The helper browser program: shows an address in a window of its own on Qt
// WebEngine. Arguments: the engine ("CEF" or "IE"), the address, and the
// option text.
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return 0;
}
