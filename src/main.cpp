// Program entry: read the options (a bad one prints the help and exits 2; --help and --version
// print and exit), start decoding the menu images, start the application, create the main form
// (which runs its start-up), show it, and run the loop until the form closes.
#include "platform/app.h"
#include "platform/image_list.h"
#include "shell/unit_pr.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    TAppOptions options;
    std::string error;
    if (!ParseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "vorlatch: %s\n\n%s", error.c_str(), CommandLineHelp().c_str());
        return 2;
    }
    if (options.ShowHelp || options.ShowVersion) {
        std::string text =
            options.ShowHelp ? CommandLineHelp() : "vorlatch " + std::string(GameVersion()) + "\n";
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    // The menu archive decodes while SDL starts and the window opens.
    PrefetchImageArchive("Data/data1.oil");
    TApplication app(options);
    if (!app.Initialize()) return 1;
    TForm1 form(app);
    app.Guarded([&] { form.FormShow(); });
    return app.Run(form, form.OmegaScreen1);
}
