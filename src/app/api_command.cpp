#include "app/api_command.h"

#include <cstdio>

#include <fmt/format.h>

#include "app/exit_code.h"
#include "app/lua_host.h"
#include "lua/state.h"

namespace orn::app {

const char* const kApiHelp = R"(  api                        list every class, module and member scripts can reach, as
                             registered by this build (the reference of docs/scripting.md)
)";

std::string formatApi(const lua::ApiRecord& record) {
    std::string out;
    for (const auto& [path, table] : record) {
        out += fmt::format("{} ({}", path, table.kind);
        for (size_t i = 0; i < table.bases.size(); ++i) out += (i ? ", " : "; bases ") + table.bases[i]->name();
        out += ")\n";
        for (const auto& [name, what] : table.members) out += fmt::format("    {:<36} {}\n", name, what);
    }
    return out;
}

int printApi(const std::vector<std::string>& args) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kApiHelp, stdout);
        return kExitOk;
    }
    if (!args.empty()) {
        std::fprintf(stderr, "orn api: takes no arguments\n");
        return kExitUsage;
    }
    lua::State state;
    bindHostClasses(state.get());
    std::fputs(formatApi(lua::apiRecord(state.get())).c_str(), stdout);
    return kExitOk;
}

}  // namespace orn::app
