-- The game's fixed UI texts, by number (labels name them as "$%<id>%$").
_data_stringUIFix = {
    {id = 1001, s1 = "欢迎回来"},
    {id = 1002, s1 = "登录"},
}
