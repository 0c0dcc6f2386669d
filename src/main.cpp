// Program entry: read the options (a bad one prints the help and exits 2; --help and --version
// print and exit), start decoding the menu images, start the application, take the game folder
// (a second copy on it says so and exits 1), create the main form (which runs its start-up),
// show it, and run the loop until the form closes.
#include "persist/config_file.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/image_list.h"
#include "platform/system.h"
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
    // Started from another folder, the game folder beside the program is the one to use.
    UseGameFolderBesideProgram("Data");
    // The menu archive decodes while SDL starts and the window opens.
    PrefetchImageArchive("Data/data1.oil");
    TApplication app(options);
    if (!app.Initialize()) return 1;
    // Watching or verifying a replay writes nothing in the game folder: it may run beside the game.
    const bool playback = !options.ReplayFile.empty() || !options.VerifyFile.empty();
    if (!playback) {
        // One copy of the game per game folder: a second would overwrite the first one's players.
        std::string lockError;
        if (!app.LockGameFolder(lockError)) {
            ShowMessage(lockError);
            return 1;
        }
        // A save cut short by a crash or a kill left its temporary file behind.
        RemoveLeftoverTemporaryFiles(ConfigFileName);
    }
    TForm1 form(app);
    app.Guarded([&] { form.FormShow(); });
    const int code = app.Run(form, form.OmegaScreen1);
    // A game still under way when the run ends goes to --record's file as it stands.
    form.Replays->RunEnding();
    return code;
}
