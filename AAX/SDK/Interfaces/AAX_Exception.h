#pragma once

#include "AAX.h"

#include <string>

namespace AAX
{
    // The name of a result code ("AAX_ERROR_NULL_OBJECT", ...); every value has one.
    std::string ResultName (AAX_Result result);

    namespace Exception
    {
        // The code's name, then the code in signed decimal between parentheses.
        std::string ResultDescription (AAX_Result result);

        // Base of the library's exceptions.
        class Any
        {
        public:
            Any (const std::string& description, const std::string& function, const std::string& line);
            Any (const Any&) = default;
            virtual ~Any() = default;

            const std::string& What() const noexcept     { return mWhat; }

            static std::string ComposeWhat (const std::string& description, const std::string& function, const std::string& line);

        private:
            std::string mDescription;
            std::string mFunction;
            std::string mLine;
            std::string mWhat;
        };

        // A failed result code.
        class ResultError : public Any
        {
        public:
            explicit ResultError (AAX_Result result);
            ResultError (const ResultError& other);
            ~ResultError() override = default;

            AAX_Result Result() const noexcept           { return mResult; }

        private:
            AAX_Result mResult;
        };
    }
}
