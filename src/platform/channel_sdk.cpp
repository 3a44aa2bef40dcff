/*
 * Runs the channel SDK's operations in process. What the game hands over is kept in static
 * members, which the accessors read back, and pay() builds a result and reports it through
 * raise(). raise() turns a callback name and a Value into a call on the single listener, held as a
 * raw pointer that the class does not own, so a listener must be detached before it dies.
 */
#include "platform/channel_sdk.h"

#include <functional>
#include <map>
#include <stdexcept>

namespace orn::platform {

bool ChannelSDK::raise(const std::string& callback, const Value& arg) {
    IChannelSDKListener* l = sListener;
    if (!l) return false;
    auto user = arg.objectAs<ChannelSDKUser>();
    auto error = arg.objectAs<ChannelSDKError>();
    auto pay = arg.objectAs<ChannelSDKPayResult>();
    const std::string& text = arg.asString();
    // Built on each call because the lambdas capture this call's locals by reference. The comma
    // operator joins a void callback to true; entries that need an object test it first, so
    // "onPaySuccess" with a plain text returns false without reaching the listener.
    const std::map<std::string, std::function<bool()>> table = {
        {"onInitSuccess", [&] { return l->onInitSuccess(), true; }},
        {"onInitFailed", [&] { return error && (l->onInitFailed(error), true); }},
        {"onLoginSuccess", [&] { return user && (l->onLoginSuccess(user), true); }},
        {"onLoginSuccessDetail", [&] { return l->onLoginSuccessDetail(text), true; }},
        {"onSwitchAccountSuccess", [&] { return user && (l->onSwitchAccountSuccess(user), true); }},
        {"onLoginFailed", [&] { return error && (l->onLoginFailed(error), true); }},
        {"onLogoutSuccess", [&] { return l->onLogoutSuccess(), true; }},
        {"onSuccess", [&] { return l->onSuccess(text), true; }},
        {"onFailed", [&] { return l->onFailed(text), true; }},
        {"onSwitchAccountFailed", [&] { return l->onSwitchAccountFailed(), true; }},
        {"onSwitchAccountCancel", [&] { return l->onSwitchAccountCancel(), true; }},
        {"onPaySuccess", [&] { return pay && (l->onPaySuccess(pay), true); }},
        {"onPayFailed", [&] { return pay && (l->onPayFailed(pay), true); }},
        {"onPayCancel", [&] { return pay && (l->onPayCancel(pay), true); }},
        {"onExitSuccess", [&] { return l->onExitSuccess(), true; }},
        {"onConfigurationChanged", [&] { return l->onConfigurationChanged(text), true; }},
    };
    auto found = table.find(callback);
    return found != table.end() && found->second();
}

void ChannelSDK::pay(const std::shared_ptr<ChannelSDKOrder>& order) {
    if (!order || order->gameOrderId.empty() || order->amount < 1 || order->count < 1)
        throw std::invalid_argument("pay: an order needs a game order id, an amount and a count of at least 1");
    // Stored before the callback, which runs inside pay(): a listener that asks lastOrder() gets
    // this order.
    sLastOrder = order;
    auto result = std::make_shared<ChannelSDKPayResult>();
    // Counts from 1 after reset(): "headless-1", then "headless-2". Refused orders throw earlier
    // and use up no number.
    result->orderId = "headless-" + std::to_string(++sPayments);
    result->gameOrderId = order->gameOrderId;
    result->extraParam = order->extraParam;
    if (!payOutcome.empty()) raise(payOutcome, Value(result));
}

void ChannelSDK::submitRoleData(const std::shared_ptr<ChannelSDKRole>& role) {
    if (!role) throw std::invalid_argument("submitRoleData: no role");
    sLastRole = role;
}

bool ChannelSDK::isSupportFunction(ChannelSDKFunctionType type) { return sSupported.count(type) > 0; }

void ChannelSDK::showToolBar(ChannelSDKToolBarPlace place) {
    // A scoped enum can hold values without a name, so a cast 0 or 7 gets here and throws; the
    // earlier place stays.
    if (place < ChannelSDKToolBarPlace::TopLeft || place > ChannelSDKToolBarPlace::BottomRight)
        throw std::invalid_argument("showToolBar: no such place " + std::to_string(int(place)));
    sToolBarPlace = place;
}

void ChannelSDK::hideToolBar() { sToolBarPlace.reset(); }

void ChannelSDK::setSupported(ChannelSDKFunctionType type, bool supported) {
    if (supported)
        sSupported.insert(type);
    else
        sSupported.erase(type);
}

// Restores the starting answers and forgets what was recorded; the listener stays attached.
void ChannelSDK::reset() {
    payOutcome = "onPaySuccess";
    sSupported.clear();
    sLastOrder.reset();
    sLastRole.reset();
    sToolBarPlace.reset();
    sPayments = 0;
}

}  // namespace orn::platform
