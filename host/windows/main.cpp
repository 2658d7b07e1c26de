// The Windows host: finds the engine and the plug-ins next to itself, opens the main window and runs the
// message loop. Everything the user sees comes from the application the engine runs.
#include "engine_window.h"
#include "host_console.h"
#include "single_instance.h"

#include <objbase.h>

namespace {

using namespace oravela::winhost;

// Releases COM only when this thread's initialisation succeeded.
class ComApartment
{
public:
    // S_FALSE, the answer when the thread already had COM, counts as success here and still needs
    // its own CoUninitialize. RPC_E_CHANGED_MODE is a failure and must not be matched by one.
    ComApartment()
        : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
    {
    }
    ~ComApartment()
    {
        if (initialised_) {
            CoUninitialize();
        }
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool initialised_;
};

int cannotStart(const std::wstring& reason)
{
    const std::wstring text = L"Não foi possível iniciar o Oravela: " + reason + L" Reinstale o programa.";
    MessageBoxW(nullptr, text.c_str(), L"Oravela", MB_OK | MB_ICONERROR);
    return exitCodeFor(StartOutcome::CannotStart);
}

std::wstring missingFileReason(const std::wstring& file)
{
    return L"o arquivo " + file + L" está faltando ou danificado.";
}

int runMessageLoop()
{
    MSG message;
    BOOL result = 0;
    // GetMessageW answers -1 on an error, so a plain non-zero test would dispatch a message that
    // was not filled in and loop on. WM_QUIT gives 0, which becomes Closed; -1 becomes
    // MessageLoopFailed.
    while ((result = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return exitCodeFor(result == 0 ? StartOutcome::Closed : StartOutcome::MessageLoopFailed);
}

// The file names are appended to folder as it stands, without adding a separator. The locals are
// destroyed in reverse order: the window goes first, then COM, the plug-in modules and the engine,
// so the code the window uses is still loaded while it closes.
int runHost(const std::wstring& folder, std::vector<std::string> arguments, bool console)
{
    const std::optional<EngineLibrary> engine = loadEngineLibrary(folder + engineLibraryName);
    if (!engine) {
        return cannotStart(missingFileReason(engineLibraryName));
    }
    if (console) {
        engine->resyncOutput();
    }
    const PluginLoad plugins = loadNativePlugins(folder);
    if (!plugins.missingLibrary.empty()) {
        return cannotStart(missingFileReason(plugins.missingLibrary));
    }
    const ComApartment com;
    EngineWindow window(EngineProject(folder, std::move(arguments)), *engine, plugins.plugins);
    if (!window.open(L"Oravela", WindowRect { 10, 10, 1280, 720 })) {
        return cannotStart(L"os arquivos da pasta data estão faltando ou danificados.");
    }
    window.setQuitWhenClosed(true);
    return runMessageLoop();
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    // Before any library is loaded: never from the current folder or PATH.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    SetDllDirectoryW(L"");
    const bool console = setUpHostConsole();
    std::vector<std::string> arguments = utf8Arguments();
    // Decided before the mutex is touched, so a hook start neither counts as the first copy nor
    // brings a running one to the front.
    if (isInstallerHookStart(arguments)) {
        return exitCodeFor(StartOutcome::InstallerHook);
    }
    // Lives until wWinMain returns, so the mutex stays held for the whole message loop.
    const SingleInstance instance;
    if (!instance.isFirst()) {
        instance.handOverToFirst();
        return exitCodeFor(StartOutcome::HandedToFirstInstance);
    }
    const std::wstring folder = executableFolder();
    if (folder.empty()) {
        return cannotStart(L"a pasta do programa não pôde ser lida.");
    }
    return runHost(folder, std::move(arguments), console);
}
