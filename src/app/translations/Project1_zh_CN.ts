<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CredentialsDialog</name>
    <message>
        <source>The proxy %1 asks for a user name and password.</source>
        <translation>代理服务器 %1 要求输入用户名和密码。</translation>
    </message>
    <message>
        <source>The server %1 asks for a user name and password.</source>
        <translation>服务器 %1 要求输入用户名和密码。</translation>
    </message>
    <message>
        <source>Realm: %1</source>
        <translation>认证域：%1</translation>
    </message>
    <message>
        <source>The last attempt was refused: check the user name and password.</source>
        <translation>上次登录被拒绝：请检查用户名和密码。</translation>
    </message>
    <message>
        <source>The connection is not encrypted: the password may be read on its way.</source>
        <translation>连接未加密：密码在传输途中可能被他人读取。</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>用户名：</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密码：</translation>
    </message>
</context>
<context>
    <name>ErrorDisplay</name>
    <message>
        <source>

[%1 more characters not shown]</source>
        <translation>

[另有 %1 个字符未显示]</translation>
    </message>
</context>
<context>
    <name>PassphraseDialog</name>
    <message>
        <source>The client certificate %1 is protected by a passphrase.</source>
        <translation>客户端证书 %1 受密码短语保护。</translation>
    </message>
    <message>
        <source>That passphrase does not open it: try again.</source>
        <translation>该密码短语无法打开证书，请重试。</translation>
    </message>
    <message>
        <source>Passphrase:</source>
        <translation>密码短语：</translation>
    </message>
</context>
</TS>
