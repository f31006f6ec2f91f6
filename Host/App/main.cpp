// tavro-host: loads the add-on as the host does and runs a scenario of user and host actions.

#include "CoreSteps.hpp"
#include "HostDriver.hpp"
#include "LoadedAddOn.hpp"
#include "PageDriver.hpp"
#include "PaletteSteps.hpp"
#include "PrintedText.hpp"
#include "ProjectDriver.hpp"
#include "ProjectSteps.hpp"
#include "Scenario.hpp"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace {

const char* const kUsage =
    "usage: tavro-host [--addon FILE] [--project FILE] [--dump FILE] [--svg FILE] [--sandbox FOLDER] "
    "SCENARIO.json\n";

// A bad command line: what is wrong, then the usage line.
int Usage(const std::string& problem) {
    std::fprintf(stderr, "tavro-host: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string addOnPath = TAVRO_DEFAULT_ADDON;
    std::string scenarioPath;
    ProjectOptions project;
    std::string sandbox;
    const std::map<std::string, std::string*> fileOptions = {
        {"--addon", &addOnPath}, {"--project", &project.project}, {"--dump", &project.dump}, {"--svg", &project.svg},
        {"--sandbox", &sandbox}};
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto option = fileOptions.find(arg);
        if (arg == "--help" || arg == "-h") {
            std::printf("%s", kUsage);
            return 0;
        } else if (option != fileOptions.end()) {
            if (i + 1 >= argc)
                return Usage(arg + " needs a file name");
            *option->second = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage("unknown option " + arg);
        } else if (!scenarioPath.empty()) {
            return Usage("one scenario only: " + scenarioPath + " and " + arg);
        } else {
            scenarioPath = arg;
        }
    }
    if (scenarioPath.empty())
        return Usage("no scenario given");
    project.scenarioFolder = std::filesystem::path(scenarioPath).parent_path().string();
    HostDriver::SetProjectSandbox(sandbox);

    std::string text, readError;
    if (!HostDriver::ReadHostFile(scenarioPath, &text, &readError)) {
        std::fprintf(stderr, "tavro-host: the scenario: %s\n", readError.c_str());
        return 1;
    }

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    HostDriver::OnReport([](const HostDriver::ReportLine& line) {
        std::printf("%s: %s\n", line.alert ? "alert" : "report", Printed(line.text).c_str());
    });
    // The page defines no function: the add-on's scripts fail as on a page still loading.
    HostDriver::OnBrowserEvent([](const HostDriver::BrowserEvent& event) {
        switch (event.kind) {
        case HostDriver::BrowserEvent::Load:
            std::printf("browser: load %s\n", Printed(event.text).c_str());
            break;
        case HostDriver::BrowserEvent::Run:
            std::printf("browser: run %s\n", Printed(event.text).c_str());
            break;
        case HostDriver::BrowserEvent::Fail:
            std::printf("browser: fail %s: %s\n", Printed(event.text).c_str(),
                        Printed(event.message).c_str());
            break;
        case HostDriver::BrowserEvent::Html:
            std::printf("browser: html %s\n", Printed(event.text).c_str());
            break;
        }
    });

    std::string error;
    auto addOn = HostDriver::LoadedAddOn::Open(addOnPath, &error);
    if (addOn == nullptr) {
        std::fprintf(stderr, "tavro-host: cannot load the add-on %s: %s\n", addOnPath.c_str(), error.c_str());
        return 1;
    }
    addOn->CheckEnvironment();
    std::printf("addon: %s | %s\n", Printed(addOn->Name()).c_str(), Printed(addOn->Description()).c_str());
    GSErrCode err = addOn->RegisterInterface();
    if (err == NoError)
        err = addOn->Initialize();
    if (err != NoError) {
        std::fprintf(stderr, "tavro-host: the add-on failed to start (error %d)\n", err);
        return 1;
    }
    for (const auto& menu : HostDriver::Menus())
        for (const auto& item : menu.items)
            std::printf("menu: %s / %s\n", Printed(menu.title).c_str(), Printed(item).c_str());

    Scenario::Runner runner;
    RegisterCoreSteps(runner);
    RegisterPaletteSteps(runner, project.scenarioFolder);
    RegisterProjectSteps(runner, project);
    int status = OpenStartProject(project) ? 0 : 1;
    try {
        if (status == 0)
            runner.Run(text);
    } catch (const Scenario::StepError& e) {
        std::fprintf(stderr, "tavro-host: %s: %s\n", scenarioPath.c_str(), e.what());
        status = 1;
    }
    if (!FinishProject(project))
        status = 1;
    addOn->FreeData();
    addOn.reset();
    HostDriver::OnReport(nullptr);
    HostDriver::OnBrowserEvent(nullptr);
    return status;
}
