#pragma once
// The host's view of a table the scripts hand over: a Lua table, or a host-side map with
// the same face when made without one. Caches the script functions it has looked up, so
// per-event method calls cost one map look-up.

#include <memory>
#include <string>
#include <unordered_map>

#include "core/script_references.h"
#include "script/function.h"

namespace orn {

// The map behind a table made without a Lua table (what its getData() hands out).
class OrnTableMap : public HostObject {
public:
    std::unordered_map<std::string, Value> entries;
};

class OrnTable : public IOrnTable {
public:
    // Over a Lua table; a null reference (or one to anything but a table) makes a host map.
    explicit OrnTable(SharedRef table = nullptr);
    // Over the raw Lua table in `table`; anything else makes a host map.
    explicit OrnTable(const Value& table);

    bool isValid() const override { return mValueTable || mValueMap; }
    bool isScriptTable() const override { return mValueTable != nullptr; }
    const Value& getData() const override { return mData; }
    int32_t getCount() const override;
    Value getValue(const std::string& key) const override;
    void setValue(const std::string& key, const Value& value) override;
    // On a host map an existing key is an error (std::invalid_argument).
    void addValue(const std::string& key, const Value& value) override;
    bool containsValue(const std::string& key) const override;
    bool tryGetValue(const std::string& key, Value& value) const override;
    Value index(const std::string& key) const override { return getValue(key); }
    void setIndex(const std::string& key, const Value& value) override { setValue(key, value); }
    FunctionPtr getTableFunction(const std::string& funcName) override;
    BoundMethodPtr bindMethod(const std::string& funcName) override;
    void clear() override;

    // Clears the table in `d`, if any, and empties the variable.
    static void safeClear(std::shared_ptr<IOrnTable>& d);
    // A new table over `obj` when it is a raw Lua table, else null.
    static std::shared_ptr<OrnTable> conventFromObj(const Value& obj);
    // A new table over the first raw Lua table among a script call's results, else null.
    static std::shared_ptr<OrnTable> tryGetReturnTable(const CallResult& returnObjects);

    const SharedRef& reference() const { return mValueTable; }

private:
    // The function `funcName` of the script table (looked up once per hit); null on a miss.
    SharedRef functionRef(const std::string& funcName);

    SharedRef mValueTable;
    Value mData;  // what getData() hands out, made once
    std::shared_ptr<OrnTableMap> mValueMap;
    std::unordered_map<std::string, SharedRef> mFunctions;
};

}  // namespace orn
