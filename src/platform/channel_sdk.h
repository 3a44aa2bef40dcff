#pragma once
// The channel login and payment SDK as the host sees it: the records the game hands it and
// gets back, the one listener it reports to, and its operations. With a real Java side the
// operations go to the app's class OrnChannelSDK and the SDK's callbacks come back through
// postFromJava; only under the in-process stand-in do scripts and tests raise them through
// ChannelSDK::raise and the operations answer as set beforehand.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/value.h"

namespace orn::platform {

// Tokens are credentials: nothing here is ever written to the log.
struct ChannelSDKUser : HostObject {
    std::string userId, userName, token, timeStamp, errorText;
};
struct ChannelSDKError : HostObject {
    std::string text;
};
struct ChannelSDKPayResult : HostObject {
    std::string orderId, gameOrderId, extraParam;
};
// What the game asks the SDK to charge; the pay result names it back by gameOrderId and
// extraParam. The amount is in the currency's smallest unit.
struct ChannelSDKOrder : HostObject {
    std::string gameOrderId, productId, productName, extraParam;
    int32_t amount = 0, count = 1;
};
// The player's role, reported when it enters the game, is created or levels up.
struct ChannelSDKRole : HostObject {
    std::string roleId, roleName, serverId, serverName;
    int32_t roleLevel = 0;
};

// What a script may ask the SDK whether it offers.
enum class ChannelSDKFunctionType { Exit = 1, SwitchAccount = 2, UserCenter = 3, Logout = 4, ToolBar = 5 };
enum class ChannelSDKToolBarPlace { TopLeft = 1, TopRight, MiddleLeft, MiddleRight, BottomLeft, BottomRight };

// The SDK's callbacks, in the SDK's order.
class IChannelSDKListener {
public:
    virtual ~IChannelSDKListener() = default;
    virtual void onInitSuccess() = 0;
    virtual void onInitFailed(const std::shared_ptr<ChannelSDKError>& error) = 0;
    virtual void onLoginSuccess(const std::shared_ptr<ChannelSDKUser>& user) = 0;
    virtual void onLoginSuccessDetail(const std::string& userJson) = 0;
    virtual void onSwitchAccountSuccess(const std::shared_ptr<ChannelSDKUser>& user) = 0;
    virtual void onLoginFailed(const std::shared_ptr<ChannelSDKError>& error) = 0;
    virtual void onLogoutSuccess() = 0;
    virtual void onSuccess(const std::string& text) = 0;
    virtual void onFailed(const std::string& text) = 0;
    virtual void onSwitchAccountFailed() = 0;
    virtual void onSwitchAccountCancel() = 0;
    virtual void onPaySuccess(const std::shared_ptr<ChannelSDKPayResult>& result) = 0;
    virtual void onPayFailed(const std::shared_ptr<ChannelSDKPayResult>& result) = 0;
    virtual void onPayCancel(const std::shared_ptr<ChannelSDKPayResult>& result) = 0;
    virtual void onExitSuccess() = 0;
    virtual void onConfigurationChanged(const std::string& text) = 0;
};

class ChannelSDK {
public:
    // The one listener; null to detach.
    static void setListener(IChannelSDKListener* listener) { sListener = listener; }
    static IChannelSDKListener* listener() { return sListener; }
    // Raises the callback named as in IChannelSDKListener with `arg` (a result object or a
    // text, as the callback takes). False when no listener is set or the name or argument
    // does not fit.
    static bool raise(const std::string& callback, const Value& arg);

    // A callback as the Java side reports it, from any thread: its name and its fields as
    // text (a user: id, name, token, time stamp, error text; an error: its text; a pay
    // result: order id, game order id, extra parameter; a text callback: the text; missing
    // fields are empty). Delivered between frames as the message eventMethod to the event
    // target's object; while there is no target it is dropped with a log line.
    static void postFromJava(std::string callback, std::vector<std::string> fields);
    static constexpr const char* eventMethod = "onChannelSDKEvent";
    // The scene object whose listener takes the posted callbacks; empty for none.
    static void setEventTarget(std::string objectName);
    // Raises a callback from its fields (a message of postFromJava). False when the name
    // is unknown or no listener is set.
    static bool raiseFromMessage(const std::string& message);

    // Charges `order`: the Java side's OrnChannelSDK.pay, whose SDK reports the outcome
    // later. Headless, the payment ends at once with the callback payOutcome names (none
    // when empty), carrying the order's gameOrderId and extraParam. An order without a
    // game order id, or with an amount or count below 1, is refused.
    static void pay(const std::shared_ptr<ChannelSDKOrder>& order);
    static void submitRoleData(const std::shared_ptr<ChannelSDKRole>& role);
    static bool isSupportFunction(ChannelSDKFunctionType type);
    // A place outside ChannelSDKToolBarPlace is refused.
    static void showToolBar(ChannelSDKToolBarPlace place);
    static void hideToolBar();

    // The headless SDK's answers and what it was given.
    static inline std::string payOutcome = "onPaySuccess";
    static void setSupported(ChannelSDKFunctionType type, bool supported);
    static std::shared_ptr<ChannelSDKOrder> lastOrder() { return sLastOrder; }
    static std::shared_ptr<ChannelSDKRole> lastRole() { return sLastRole; }
    // Where the toolbar shows; none while hidden.
    static std::optional<ChannelSDKToolBarPlace> toolBarPlace() { return sToolBarPlace; }
    static void reset();

private:
    static inline IChannelSDKListener* sListener = nullptr;
    static inline std::set<ChannelSDKFunctionType> sSupported;
    static inline std::shared_ptr<ChannelSDKOrder> sLastOrder;
    static inline std::shared_ptr<ChannelSDKRole> sLastRole;
    static inline std::optional<ChannelSDKToolBarPlace> sToolBarPlace;
    static inline int sPayments = 0;
};

}  // namespace orn::platform
