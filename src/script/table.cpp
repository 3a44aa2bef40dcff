/*
 * Gives script tables and host maps one interface by branching on which of two pointers is set:
 * the constructor fills exactly one, and clear() on a script table leaves neither. Script access
 * runs on the reference's own Lua state and must leave its stack as it found it. Function look-ups
 * go through functionRef(), whose cache feeds both getTableFunction() and bindMethod(). Once the
 * reference is no longer valid, getCount() gives zero, getValue() an empty value, and setValue()
 * does nothing.
 */
#include "script/table.h"

#include <stdexcept>

#include "core/config.h"
#include "core/log.h"
#include "lua/stack_guard.h"
#include "script/bound_method.h"
#include "script/protected_access.h"
#include "script/script_value.h"
#include "script/value_stack.h"

namespace orn {

OrnTable::OrnTable(SharedRef table) {
    if (table && table->type() == LUA_TTABLE) {
        mValueTable = std::move(table);
        mData = Value(std::make_shared<LuaScriptValue>(mValueTable));
    } else {
        mValueMap = std::make_shared<OrnTableMap>();
        mData = Value(mValueMap);
    }
}

OrnTable::OrnTable(const Value& table) : OrnTable(referenceOf(table)) {}


// The two modes count differently: lua_objlen sees only the sequence part, so a script table {a=1,
// b=2} counts 0 where a host map with those keys counts 2.
int32_t OrnTable::getCount() const {
    if (mValueMap) return static_cast<int32_t>(mValueMap->entries.size());
    if (!mValueTable || !mValueTable->valid()) return 0;
    lua_State* L = mValueTable->state();
    lua::StackGuard guard(L);
    mValueTable->push(L);
    return static_cast<int32_t>(lua_objlen(L, -1));
}

Value OrnTable::getValue(const std::string& key) const {
    if (mValueMap) {
        auto it = mValueMap->entries.find(key);
        return it == mValueMap->entries.end() ? Value() : it->second;
    }
    if (!mValueTable || !mValueTable->valid()) return Value();
    lua_State* L = mValueTable->state();
    lua::StackGuard guard(L);
    protectedGetField(L, *mValueTable, key);
    return lua::Stack<Value>::check(L, -1);
}

void OrnTable::setValue(const std::string& key, const Value& value) {
    if (mValueMap) {
        mValueMap->entries[key] = value;
        return;
    }
    if (!mValueTable || !mValueTable->valid()) return;
    lua_State* L = mValueTable->state();
    lua::StackBalanceCheck balance(L, "OrnTable::setValue");  // the setter takes the pushed value
    lua::Stack<Value>::push(L, value);
    protectedSetField(L, *mValueTable, key);
}

void OrnTable::addValue(const std::string& key, const Value& value) {
    // Only a host map refuses duplicates; a script table goes straight on to setValue() without a
    // look-up.
    if (mValueMap && mValueMap->entries.contains(key))
        throw std::invalid_argument("OrnTable.addValue: an entry with the key '" + key + "' already exists");
    setValue(key, value);
}

bool OrnTable::containsValue(const std::string& key) const {
    if (mValueMap) return mValueMap->entries.contains(key);
    return true;  // a script table answers every key (nil for the absent ones)
}

bool OrnTable::tryGetValue(const std::string& key, Value& value) const {
    if (mValueMap) {
        auto it = mValueMap->entries.find(key);
        value = it == mValueMap->entries.end() ? Value() : it->second;
        return it != mValueMap->entries.end();
    }
    value = getValue(key);
    return true;
}

SharedRef OrnTable::functionRef(const std::string& funcName) {
    // A hit stays cached until clear(), so a different function assigned to the field later is not
    // picked up here.
    if (auto it = mFunctions.find(funcName); it != mFunctions.end()) return it->second;
    if (!mValueTable->valid()) return nullptr;
    lua_State* L = mValueTable->state();
    // Leaves one value on the stack, which both outcomes below must take off: lua_pop on a miss,
    // Ref::pop on a hit.
    protectedGetField(L, *mValueTable, funcName);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return nullptr;  // a miss is asked again next time
    }
    auto function = std::make_shared<const lua::Ref>(lua::Ref::pop(L));
    if (OrnConfig::isDebug) OrnLog::Log("获取到函数指针" + funcName, OrnLog::LogType::Script);
    mFunctions.emplace(funcName, function);
    return function;
}

FunctionPtr OrnTable::getTableFunction(const std::string& funcName) {
    if (!mValueTable || funcName.empty()) return nullptr;
    // A miss still yields a handle, made over a null reference; a null return means no script
    // table or an empty name.
    return std::make_shared<OrnFunction>(functionRef(funcName));
}

BoundMethodPtr OrnTable::bindMethod(const std::string& funcName) {
    if (!mValueTable || funcName.empty()) return IOrnTable::bindMethod(funcName);
    SharedRef function = functionRef(funcName);
    if (!function) return std::make_shared<OrnBoundMethod>(lua::BoundCall());
    return std::make_shared<OrnBoundMethod>(lua::BoundCall(*function, *mValueTable));
}

void OrnTable::clear() {
    mFunctions.clear();
    mValueTable.reset();
    // mData shares the table reference, so it must go too before the Lua table can be released; a
    // host map stays, entries included.
    if (!mValueMap) mData = Value();
}

void OrnTable::safeClear(std::shared_ptr<IOrnTable>& d) {
    if (d) d->clear();
    d.reset();
}

std::shared_ptr<OrnTable> OrnTable::conventFromObj(const Value& obj) {
    // A table handle counts as the Lua table it holds.
    SharedRef table = referenceOf(obj);
    if (!table || table->type() != LUA_TTABLE) return nullptr;
    return std::make_shared<OrnTable>(std::move(table));
}

std::shared_ptr<OrnTable> OrnTable::tryGetReturnTable(const CallResult& returnObjects) {
    if (!returnObjects) return nullptr;
    // Results (nil, 5, {}) skip the first two and wrap the third.
    for (const auto& v : *returnObjects)
        if (auto t = conventFromObj(v)) return t;
    return nullptr;
}

}  // namespace orn
