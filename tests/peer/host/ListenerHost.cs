// Hosts one ASP.NET application on an HTTP prefix: System.Web's own runtime, in the application's
// domain, fed request by request from an HttpListener. For machines whose Mono has System.Web but
// neither the FastCGI server nor XSP.
//
//   mono ListenerHost.exe PREFIX SITE_DIR
//
// PREFIX is the listener's prefix ("http://127.0.0.1:PORT/"); SITE_DIR the application's folder,
// which must hold this program in its bin/ folder (ASP.NET's domain loads it from there). The
// server's own name and port in the answers (the WSDL's addresses) come from the request's Host
// header, so a front server that passes on the client's Host is the one named.
using System;
using System.Collections.Generic;
using System.IO;
using System.Net;
using System.Threading;
using System.Web;
using System.Web.Hosting;
using Microsoft.Win32.SafeHandles;

public sealed class ListenerHost : MarshalByRefObject
{
    public static int Main(string[] args)
    {
        if (args.Length != 2)
        {
            Console.Error.WriteLine("usage: ListenerHost.exe PREFIX SITE_DIR");
            return 2;
        }
        string site = Path.GetFullPath(args[1]);
        var host = (ListenerHost)ApplicationHost.CreateApplicationHost(typeof(ListenerHost), "/", site);
        host.Serve(args[0]);
        return 0;
    }

    // Lives as long as the process.
    public override object InitializeLifetimeService()
    {
        return null;
    }

    // Runs in the application's domain; never returns while the listener is open.
    public void Serve(string prefix)
    {
        var listener = new HttpListener();
        listener.Prefixes.Add(prefix);
        listener.Start();
        while (listener.IsListening)
        {
            HttpListenerContext context = listener.GetContext();
            ThreadPool.QueueUserWorkItem(_ => Handle(context));
        }
    }

    static void Handle(HttpListenerContext context)
    {
        var request = new ListenerWorkerRequest(context);
        try
        {
            HttpRuntime.ProcessRequest(request);
            if (!request.WaitForEnd(TimeSpan.FromMinutes(2)))
                throw new TimeoutException("the request did not end in 2 minutes");
        }
        catch (Exception e)
        {
            Console.Error.WriteLine("{0} {1}: {2}", context.Request.HttpMethod, context.Request.RawUrl, e);
            context.Response.Abort();
        }
    }
}

// One request and its answer. The answer is kept until the request ends, then sent with its length.
sealed class ListenerWorkerRequest : HttpWorkerRequest
{
    // Set by the listener or from the body kept here; never passed on from ASP.NET.
    static readonly HashSet<string> OwnHeaders = new HashSet<string>(StringComparer.OrdinalIgnoreCase)
    {
        "Content-Length", "Transfer-Encoding", "Connection", "Keep-Alive", "Date", "Server"
    };

    readonly HttpListenerContext context;
    readonly HttpListenerRequest request;
    readonly string path;
    readonly string query;
    readonly string filePath;
    readonly MemoryStream body = new MemoryStream();
    readonly ManualResetEvent ended = new ManualResetEvent(false);
    string contentType;

    public ListenerWorkerRequest(HttpListenerContext context)
    {
        this.context = context;
        request = context.Request;
        string raw = request.RawUrl;
        int mark = raw.IndexOf('?');
        path = HttpUtility.UrlDecode(mark < 0 ? raw : raw.Substring(0, mark));
        query = mark < 0 ? "" : raw.Substring(mark + 1);
        filePath = FileOf(path);
    }

    public bool WaitForEnd(TimeSpan limit)
    {
        return ended.WaitOne(limit);
    }

    // The longest leading part of the path that names a file of the application; the rest is
    // path info ("/Authenticate.asmx/UserAuth"). A path with no such part is its own file path.
    string FileOf(string uriPath)
    {
        for (int slash = uriPath.IndexOf('/', 1); slash > 0; slash = uriPath.IndexOf('/', slash + 1))
        {
            if (File.Exists(MapPath(uriPath.Substring(0, slash))))
                return uriPath.Substring(0, slash);
        }
        return uriPath;
    }

    string HostHeader()
    {
        return request.Headers["Host"] ?? (request.LocalEndPoint.Address + ":" + request.LocalEndPoint.Port);
    }

    public override string GetUriPath() { return path; }
    public override string GetQueryString() { return query; }
    public override string GetRawUrl() { return request.RawUrl; }
    public override string GetHttpVerbName() { return request.HttpMethod; }
    public override string GetHttpVersion() { return "HTTP/" + request.ProtocolVersion; }
    public override string GetRemoteAddress() { return request.RemoteEndPoint.Address.ToString(); }
    public override int GetRemotePort() { return request.RemoteEndPoint.Port; }
    public override string GetLocalAddress() { return request.LocalEndPoint.Address.ToString(); }

    public override int GetLocalPort()
    {
        string host = HostHeader();
        int colon = host.LastIndexOf(':');
        int port;
        if (colon > host.LastIndexOf(']') && int.TryParse(host.Substring(colon + 1), out port))
            return port;
        return 80;
    }

    public override string GetServerName()
    {
        string host = HostHeader();
        int colon = host.LastIndexOf(':');
        return colon > host.LastIndexOf(']') ? host.Substring(0, colon) : host;
    }

    public override string GetProtocol() { return "http"; }
    public override bool IsSecure() { return false; }
    public override string GetAppPath() { return HttpRuntime.AppDomainAppVirtualPath; }
    public override string GetAppPathTranslated() { return HttpRuntime.AppDomainAppPath; }
    public override string GetFilePath() { return filePath; }
    public override string GetFilePathTranslated() { return MapPath(filePath); }
    public override string GetPathInfo() { return path.Substring(filePath.Length); }

    public override string MapPath(string virtualPath)
    {
        string relative = virtualPath.TrimStart('/').Replace('/', Path.DirectorySeparatorChar);
        return Path.Combine(HttpRuntime.AppDomainAppPath, relative);
    }

    public override string GetKnownRequestHeader(int index)
    {
        return request.Headers[GetKnownRequestHeaderName(index)];
    }

    public override string GetUnknownRequestHeader(string name)
    {
        return request.Headers[name];
    }

    public override string[][] GetUnknownRequestHeaders()
    {
        var unknown = new List<string[]>();
        foreach (string name in request.Headers.AllKeys)
        {
            if (GetKnownRequestHeaderIndex(name) < 0)
                unknown.Add(new[] { name, request.Headers[name] });
        }
        return unknown.ToArray();
    }

    public override byte[] GetPreloadedEntityBody() { return null; }
    public override bool IsEntireEntityBodyIsPreloaded() { return false; }

    public override int GetTotalEntityBodyLength()
    {
        return request.HasEntityBody ? (int)request.ContentLength64 : 0;
    }

    public override int ReadEntityBody(byte[] buffer, int size)
    {
        return ReadEntityBody(buffer, 0, size);
    }

    public override int ReadEntityBody(byte[] buffer, int offset, int size)
    {
        return request.HasEntityBody ? request.InputStream.Read(buffer, offset, size) : 0;
    }

    public override void SendStatus(int statusCode, string statusDescription)
    {
        context.Response.StatusCode = statusCode;
        context.Response.StatusDescription = statusDescription;
    }

    public override void SendKnownResponseHeader(int index, string value)
    {
        SendUnknownResponseHeader(GetKnownResponseHeaderName(index), value);
    }

    public override void SendUnknownResponseHeader(string name, string value)
    {
        if (OwnHeaders.Contains(name))
            return;
        if (string.Equals(name, "Content-Type", StringComparison.OrdinalIgnoreCase))
            contentType = value;
        else
            context.Response.AppendHeader(name, value);
    }

    public override void SendResponseFromMemory(byte[] data, int length)
    {
        body.Write(data, 0, length);
    }

    public override void SendResponseFromFile(string filename, long offset, long length)
    {
        using (var file = new FileStream(filename, FileMode.Open, FileAccess.Read, FileShare.Read))
            CopyPart(file, offset, length);
    }

    public override void SendResponseFromFile(IntPtr handle, long offset, long length)
    {
        using (var file = new FileStream(new SafeFileHandle(handle, false), FileAccess.Read))
            CopyPart(file, offset, length);
    }

    void CopyPart(FileStream file, long offset, long length)
    {
        file.Seek(offset, SeekOrigin.Begin);
        var chunk = new byte[64 * 1024];
        for (long left = length; left > 0;)
        {
            int got = file.Read(chunk, 0, (int)Math.Min(chunk.Length, left));
            if (got <= 0)
                break;
            body.Write(chunk, 0, got);
            left -= got;
        }
    }

    public override void FlushResponse(bool finalFlush) { }

    public override void EndOfRequest()
    {
        try
        {
            HttpListenerResponse response = context.Response;
            if (contentType != null)
                response.ContentType = contentType;
            response.ContentLength64 = body.Length;
            response.OutputStream.Write(body.GetBuffer(), 0, (int)body.Length);
            response.Close();
        }
        catch (Exception e)
        {
            Console.Error.WriteLine("{0} {1}: {2}", request.HttpMethod, request.RawUrl, e);
            context.Response.Abort();
        }
        finally
        {
            ended.Set();
        }
    }
}
