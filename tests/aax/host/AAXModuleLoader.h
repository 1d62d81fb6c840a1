#pragma once

#include "IACFDefinition.h"
#include "IACFUnknown.h"

#include <string>

namespace kestrane::aaxtest
{
    /*  A built AAX module opened with dlopen, with its seven component-model exports,
        as an AAX host finds them. The module stays loaded until unload() (a host keeps
        its plug-in modules for the life of the process).
    */
    class AAXModuleLoader
    {
    public:
        explicit AAXModuleLoader (const std::string& path);
        ~AAXModuleLoader() = default;

        AAXModuleLoader (const AAXModuleLoader&) = delete;
        AAXModuleLoader& operator= (const AAXModuleLoader&) = delete;

        // True when the module was opened and every one of the seven exports was found.
        bool isLoaded() const noexcept                  { return handle != nullptr && missingExports.empty(); }
        const std::string& getError() const noexcept    { return error; }
        void* getHandle() const noexcept                { return handle; }

        void unload();

        ACFRESULT (*registerPlugin) (IACFUnknown*, IACFPluginDefinition**) = nullptr;
        ACFRESULT (*registerComponent) (IACFUnknown*, acfUInt32, IACFComponentDefinition**) = nullptr;
        ACFRESULT (*getClassFactory) (IACFUnknown*, const acfCLSID&, const acfIID&, void**) = nullptr;
        ACFRESULT (*canUnloadNow) (IACFUnknown*) = nullptr;
        ACFRESULT (*startup) (IACFUnknown*) = nullptr;
        ACFRESULT (*shutdown) (IACFUnknown*) = nullptr;
        ACFRESULT (*getSDKVersion) (acfUInt64*) = nullptr;

    private:
        template <typename Function>
        void resolve (Function& function, const char* name);

        void* handle = nullptr;
        std::string error, missingExports;
    };
}
