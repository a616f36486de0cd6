<%@ WebService Language="C#" Class="Authenticate" %>

using System.Collections.Generic;
using System.Web.Services;
using System.Web.Services.Protocols;

// The answer of UserAuth: four texts, written in this order.
public class ResultInfo
{
    public string Code;
    public string CardType;
    public string UserName;
    public string UserID;

    public ResultInfo() {}

    public ResultInfo(string code, string cardType, string userName, string userID)
    {
        Code = code;
        CardType = cardType;
        UserName = userName;
        UserID = userID;
    }
}

// A demo and test peer. The sample people are made up; their identity numbers carry a
// valid check digit but belong to nobody. A few reserved AuthIDs trigger the unusual answers.
[WebService(Namespace = "http://tempuri.org/")]
public class Authenticate : WebService
{
    static readonly Dictionary<string, ResultInfo> People = new Dictionary<string, ResultInfo>
    {
        { "10001", new ResultInfo("0", "身份证", "张三", "110101199003070011") },
        { "10002", new ResultInfo("0", "身份证", "李梅", "310104198511110026") },
        { "10003", new ResultInfo("0", "身份证", "王五", "440305197805220038") },
    };

    [WebMethod]
    public ResultInfo UserAuth(string AuthID)
    {
        switch (AuthID)
        {
            case "fault":
                throw new SoapException("认证服务暂时不可用。\n请稍后再试。\n(AuthID: fault)",
                                        SoapException.ClientFaultCode);
            case "null":
                return null;
            case "empty":
                return new ResultInfo();
        }
        ResultInfo person;
        if (AuthID != null && People.TryGetValue(AuthID, out person))
            return person;
        return new ResultInfo("1", "未知", "未登记", AuthID);
    }
}
