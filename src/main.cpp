// Program entry: read the options, start the application, create the main form (which runs
// its start-up), show it, and run the loop until the form closes.
#include "platform/app.h"
#include "shell/unit_pr.h"

#include <cstdio>

int main(int argc, char** argv) {
    TAppOptions options;
    std::string error;
    if (!ParseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr,
                     "vorlatch: %s\n"
                     "usage: vorlatch [--headless] [--windowed] [--seed N] [--ticks N] [--script FILE]\n"
                     "                [--shot TICK:FILE.png]... [--trace FILE|-] [--race LEVEL]\n",
                     error.c_str());
        return 2;
    }
    TApplication app(options);
    if (!app.Initialize()) return 1;
    TForm1 form(app);
    app.Guarded([&] { form.FormShow(); });
    return app.Run(form, form.OmegaScreen1);
}
