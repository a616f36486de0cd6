<%@ WebService Language="C#" Class="Intranet.Authenticate" %>

using System.Web.Services;
using System.Web.Services.Protocols;

// The same contract declared in a namespace of its own, as an intranet service would be: its WSDL
// names that namespace on the messages' elements only, never on soap:body. A request in any other
// namespace reaches it without an AuthID.
namespace Intranet
{
    public class ResultInfo
    {
        public string Code;
        public string CardType;
        public string UserName;
        public string UserID;
    }

    [WebService(Namespace = "http://auth.example.org/intranet/", Name = "Authenticate")]
    public class Authenticate : WebService
    {
        [WebMethod]
        public ResultInfo UserAuth(string AuthID)
        {
            ResultInfo result = new ResultInfo();
            bool known = AuthID == "10001";
            result.Code = known ? "0" : "1";
            result.CardType = known ? "身份证" : "未知";
            result.UserName = known ? "张三" : "未登记";
            result.UserID = known ? "110101199003070011" : AuthID;
            return result;
        }
    }
}
