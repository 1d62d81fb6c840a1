/*
 * Opens a module with dlopen and looks up its seven ACF entry points by name. Each symbol that is
 * not found is appended to missingExports, which also becomes the error text; a failed dlopen
 * takes the dlerror text instead. unload() closes the handle and nulls every pointer, so
 * isLoaded() becomes false afterwards.
 */
#include "AAXModuleLoader.h"

#include <dlfcn.h>

namespace kestrane::aaxtest
{
    AAXModuleLoader::AAXModuleLoader (const std::string& path)
    {
        // RTLD_NOW resolves every symbol at open, so unresolved dependencies fail here. RTLD_LOCAL
        // keeps the module's symbols out of the global namespace.
        handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);

        if (handle == nullptr)
        {
            const char* reason = dlerror();
            error = reason != nullptr ? reason : ("cannot open " + path);
            return;
        }

        resolve (registerPlugin, "ACFRegisterPlugin");
        resolve (registerComponent, "ACFRegisterComponent");
        resolve (getClassFactory, "ACFGetClassFactory");
        resolve (canUnloadNow, "ACFCanUnloadNow");
        resolve (startup, "ACFStartup");
        resolve (shutdown, "ACFShutdown");
        resolve (getSDKVersion, "ACFGetSDKVersion");

        if (! missingExports.empty())
            error = "missing exports:" + missingExports;
    }

    template <typename Function>
    void AAXModuleLoader::resolve (Function& function, const char* name)
    {
        // A null result both leaves the pointer null and records the name, with a leading space,
        // in missingExports.
        function = reinterpret_cast<Function> (dlsym (handle, name));

        if (function == nullptr)
            missingExports += std::string (" ") + name;
    }

    void AAXModuleLoader::unload()
    {
        if (handle != nullptr)
            dlclose (handle);

        handle = nullptr;
        registerPlugin = nullptr;
        registerComponent = nullptr;
        getClassFactory = nullptr;
        canUnloadNow = nullptr;
        startup = nullptr;
        shutdown = nullptr;
        getSDKVersion = nullptr;
    }
}
