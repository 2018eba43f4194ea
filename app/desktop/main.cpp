// offramp: the game in a desktop window. See DesktopUsage() for the flags.
#include <iostream>

#include "app/desktop/desktop_app.h"

int main(int argc, char** argv) {
    offramp::DesktopOptions options;
    std::string error;
    bool help = false;
    if (!offramp::ParseDesktopArgs(argc, argv, options, error, help)) {
        std::cerr << "offramp: " << error << "\n" << offramp::DesktopUsage();
        return 2;
    }
    if (help) {
        std::cout << offramp::DesktopUsage();
        return 0;
    }
    offramp::DesktopApp app(options);
    if (!app.Start(error)) {
        std::cerr << "offramp: " << error << "\n";
        return 1;
    }
    return app.Run();
}
