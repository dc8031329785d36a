/*
 * Runs WebRequest and VisitSite against a loopback HTTP server that records each request and
 * answers from a scripted responder. WebRequestArgs works both ways: the caller sets method, post
 * text or bytes, cookies, extra headers, proxy and noRedirect. After the call, extraHeaders,
 * postBytes, cookies, rawHeaders, location and responseCookies hold what was sent and received.
 * The tests fix the exact headers sent, cookie merging, redirects, proxy form, results on failure,
 * the header buffer bound, code page conversion, and the bounded, uncached startup visit.
 */
#include <windows.h>
#include <wininet.h>

#include <gtest/gtest.h>

#include "loopback_http_server_win.h"
#include "web/startup_visit_win.h"
#include "web/web_request_win.h"
#include "win_fixtures_win.h"

namespace velkor {
namespace {

using test::HttpResponse;
using test::LoopbackHttpServer;
using test::RecordedRequest;

// A request that hangs is ended by the test runner (scripts/run-test), which names it.
class WebRequestTest : public ::testing::Test {};

// The headers WebRequest appends after the Referer line, as they must appear in args.extraHeaders.
// The text starts with CRLF because it follows Referer.
const std::string kDefaults =
    "\r\nAccept: */*\r\nAccept-Language: zh-cn\r\nContent-Type: application/x-www-form-urlencoded";

// Gives the same answer to every request. The answer is captured by value, so it outlives the
// argument.
LoopbackHttpServer::Responder Always(std::string response) {
  return [response](const RecordedRequest&) { return response; };
}

TEST_F(WebRequestTest, GetSendsCompletedHeadersAndHandsBackTheResponse) {
  // 13 bytes given explicitly, with a NUL and CRLF inside. A body cut at the zero byte or with
  // changed line endings fails the comparison.
  const std::string body("binary\0body\r\n", 13);
  LoopbackHttpServer server(Always(HttpResponse("200 OK", "X-Note: one\r\n", body)));
  ASSERT_NE(server.Port(), 0);
  const std::string url = server.Url("/dir/page.asp?q=1&r=two");

  WebRequestArgs args;
  EXPECT_EQ(WebRequest(url, args), body);

  ASSERT_EQ(server.Requests().size(), 1u);
  const RecordedRequest got = server.Requests()[0];
  EXPECT_EQ(got.requestLine, "GET /dir/page.asp?q=1&r=two HTTP/1.1");
  EXPECT_EQ(got.Header("Host"), "127.0.0.1:" + std::to_string(server.Port()));
  // Written out here, so a changed constant in the program cannot pass unnoticed.
  EXPECT_EQ(got.All("User-Agent"),
            std::vector<std::string>{"Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1; Tolvex; .NET CLR 2.0.50727; "
                                     ".NET CLR 3.0.04506.648; .NET CLR 3.5.21022)"});
  EXPECT_EQ(got.Header("Referer"), url);
  EXPECT_EQ(got.All("Accept"), std::vector<std::string>{"*/*"});
  EXPECT_EQ(got.Header("Accept-Language"), "zh-cn");
  EXPECT_EQ(got.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(got.body, "");

  // After the call, extraHeaders holds the full header text that was built: Referer first, then
  // the defaults.
  EXPECT_EQ(args.extraHeaders, "Referer: " + url + kDefaults);
  EXPECT_TRUE(args.rawHeaders.starts_with("HTTP/1.1 200 OK\r\n")) << args.rawHeaders;
  EXPECT_TRUE(args.rawHeaders.ends_with("\r\n\r\n")) << args.rawHeaders;
  EXPECT_NE(args.rawHeaders.find("\r\nX-Note: one\r\n"), std::string::npos) << args.rawHeaders;
  // With no Location line, location is left equal to the whole raw header block.
  EXPECT_EQ(args.location, args.rawHeaders);  // no Location line
  EXPECT_EQ(args.responseCookies, "");
  // cookies stays unset when the caller supplied none.
  EXPECT_FALSE(args.cookies.has_value());
}

TEST_F(WebRequestTest, PostSendsBodyCookiesAndOwnAgent) {
  LoopbackHttpServer server(
      Always(HttpResponse("200 OK", "Set-Cookie: sid=new; path=/\r\nSet-Cookie: gone=deleted; path=/\r\n", "posted")));
  ASSERT_NE(server.Port(), 0);
  const std::string url = server.Url("/form");
  const std::string text = "name=值&x=1";
  const std::string ansi = "name=\xD6\xB5&x=1";  // the text's bytes in code page 936
  const std::string bytes("\x01\x00\xFFraw", 6);
  // sent is both what the server must receive as body and what postBytes must hold after the call.
  struct Case {
    RequestMethod method;
    std::string postBytes;  // in
    const char* verb;
    std::string sent;
  } cases[] = {
      {RequestMethod::Post, "", "POST", ansi},      // the text's bytes, kept in postBytes afterwards
      {RequestMethod::Post, bytes, "POST", bytes},  // given bytes win over the text
      {RequestMethod::GetWithBody, "", "GET", ansi},
  };
  for (const Case& c : cases) {
    WebRequestArgs args;
    args.method = c.method;
    args.postText = text;
    args.postBytes = c.postBytes;
    // The server sets sid=new and gone=deleted. The merged result replaces sid, keeps keep and
    // drops gone, so sid=old; keep=1; gone=1 becomes sid=new; keep=1.
    args.cookies = "sid=old; keep=1; gone=1";
    args.extraHeaders = "User-Agent: Probe/7\r\nX-Test: yes";
    EXPECT_EQ(WebRequest(url, args), "posted") << c.verb;
    EXPECT_EQ(args.postBytes, c.sent) << c.verb;
    EXPECT_EQ(args.cookies, "sid=new; keep=1") << c.verb;
    EXPECT_EQ(args.responseCookies, "sid=new;gone=deleted") << c.verb;
    // The caller's headers come first, followed by Referer, the defaults and a Cookie line
    // carrying the cookies as supplied. The caller's User-Agent is the only one sent.
    EXPECT_EQ(args.extraHeaders, "User-Agent: Probe/7\r\nX-Test: yes\r\nReferer: " + url + kDefaults +
                                     "\r\nCookie: sid=old; keep=1; gone=1")
        << c.verb;

    const std::vector<RecordedRequest> requests = server.Requests();
    ASSERT_FALSE(requests.empty());
    const RecordedRequest& got = requests.back();
    EXPECT_EQ(got.requestLine, std::string(c.verb) + " /form HTTP/1.1") << c.verb;
    EXPECT_EQ(got.All("User-Agent"), std::vector<std::string>{"Probe/7"}) << c.verb;
    EXPECT_EQ(got.Header("X-Test"), "yes") << c.verb;
    EXPECT_EQ(got.Header("Referer"), url) << c.verb;
    EXPECT_EQ(got.All("Cookie"), std::vector<std::string>{"sid=old; keep=1; gone=1"}) << c.verb;
    EXPECT_EQ(got.Header("Content-Type"), "application/x-www-form-urlencoded") << c.verb;
    EXPECT_EQ(got.body, c.sent) << c.verb;
  }
  EXPECT_EQ(server.Requests().size(), std::size(cases));
}

TEST_F(WebRequestTest, SuppliedCookiesKeepTheSystemStoreOut) {
  // A path of its own, so cookies the prefix kept from earlier runs cannot interfere.
  const std::string path = "/jar" + Narrow(test::UniqueSuffix());
  LoopbackHttpServer server(Always(
      HttpResponse("200 OK", "Set-Cookie: a=1; path=" + path + "\r\nSet-Cookie: b=2; path=" + path + "\r\n", "")));
  ASSERT_NE(server.Port(), 0);
  const std::string url = server.Url(path + "/page");

  WebRequestArgs first;
  WebRequest(url, first);
  EXPECT_EQ(first.responseCookies, "a=1; b=2");
  EXPECT_FALSE(first.cookies.has_value());

  WebRequestArgs fromStore;  // cookies omitted: the system's store sends what it kept
  WebRequest(url, fromStore);
  WebRequestArgs ownEmpty;  // supplied, even empty: the store stays out
  ownEmpty.cookies = "";
  WebRequest(url, ownEmpty);
  // The response cookies are merged into the supplied ones: empty gives a=1; b=2, and z=9 gives
  // a=1; b=2; z=9.
  EXPECT_EQ(ownEmpty.cookies, "a=1; b=2");
  WebRequestArgs own;
  own.cookies = "z=9";
  WebRequest(url, own);
  EXPECT_EQ(own.cookies, "a=1; b=2; z=9");

  const std::vector<RecordedRequest> requests = server.Requests();
  ASSERT_EQ(requests.size(), 4u);
  // Only the request without supplied cookies carries the stored a=1; b=2. Supplying an empty
  // string sends no Cookie header at all.
  EXPECT_EQ(requests[0].All("Cookie"), std::vector<std::string>{});
  EXPECT_EQ(requests[1].All("Cookie"), std::vector<std::string>{"a=1; b=2"});
  EXPECT_EQ(requests[2].All("Cookie"), std::vector<std::string>{});
  EXPECT_EQ(requests[3].All("Cookie"), std::vector<std::string>{"z=9"});
}

TEST_F(WebRequestTest, RedirectsAreFollowedUnlessNoRedirect) {
  // /old answers 302 to /new; every other path answers 200.
  LoopbackHttpServer server([](const RecordedRequest& r) -> std::optional<std::string> {
    if (r.requestLine.starts_with("GET /old ")) return HttpResponse("302 Found", "Location: /new\r\n", "moved away");
    return HttpResponse("200 OK", "", "arrived");
  });
  ASSERT_NE(server.Port(), 0);

  WebRequestArgs follow;
  EXPECT_EQ(WebRequest(server.Url("/old"), follow), "arrived");
  EXPECT_TRUE(follow.rawHeaders.starts_with("HTTP/1.1 200 OK\r\n")) << follow.rawHeaders;
  // The followed response has no Location line, so location again equals rawHeaders.
  EXPECT_EQ(follow.location, follow.rawHeaders);
  ASSERT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(server.Requests()[1].requestLine, "GET /new HTTP/1.1");

  WebRequestArgs stay;
  stay.noRedirect = true;
  EXPECT_EQ(WebRequest(server.Url("/old"), stay), "moved away");
  EXPECT_TRUE(stay.rawHeaders.starts_with("HTTP/1.1 302 Found\r\n")) << stay.rawHeaders;
  // With noRedirect the 302 itself is returned, and location holds only the Location value.
  EXPECT_EQ(stay.location, "/new");
  EXPECT_EQ(server.Requests().size(), 3u);
}

TEST_F(WebRequestTest, ProxyGetsTheRequestInProxyForm) {
  LoopbackHttpServer proxy(Always(HttpResponse("200 OK", "", "via proxy")));
  ASSERT_NE(proxy.Port(), 0);
  // The address itself is dead: only the proxy can answer.
  const std::string url = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/via?x=1";
  WebRequestArgs args;
  args.proxy = "127.0.0.1:" + std::to_string(proxy.Port());
  EXPECT_EQ(WebRequest(url, args), "via proxy");
  ASSERT_EQ(proxy.Requests().size(), 1u);
  // The proxy must see the absolute URL in the request line, not just the path.
  EXPECT_EQ(proxy.Requests()[0].requestLine, "GET " + url + " HTTP/1.1");
  EXPECT_EQ(proxy.Requests()[0].Header("Referer"), url);
}

// When the connection fails, rawHeaders and location come back as kHeaderBufferSize spaces.
// extraHeaders is still built, and the supplied cookies are unchanged.
TEST_F(WebRequestTest, UnreachableServerGivesEmptyBodyAndSpaces) {
  const std::string url = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/x";
  const std::string spaces(kHeaderBufferSize, ' ');
  WebRequestArgs args;
  args.cookies = "a=1";
  EXPECT_EQ(WebRequest(url, args), "");
  EXPECT_EQ(args.extraHeaders, "Referer: " + url + kDefaults + "\r\nCookie: a=1");
  EXPECT_EQ(args.rawHeaders, spaces);
  EXPECT_EQ(args.location, spaces);
  EXPECT_EQ(args.responseCookies, "");
  EXPECT_EQ(args.cookies, "a=1");

  WebRequestArgs kept;
  // A location set by the caller survives the failure, whereas an empty one came back as spaces
  // above.
  kept.location = "earlier";
  WebRequest(url, kept);
  EXPECT_EQ(kept.location, "earlier");
}

TEST_F(WebRequestTest, PortBeyondSixteenBitsIsNotWrappedOntoAnother) {
  LoopbackHttpServer server(Always(HttpResponse("200 OK", "", "wrong door")));
  ASSERT_NE(server.Port(), 0);
  WebRequestArgs args;
  args.rawHeaders = args.location = "untouched";
  // 65536 plus the port must be rejected, not cut down to the server's port. Unlike the
  // unreachable case, extraHeaders stays empty and the outputs are untouched.
  EXPECT_EQ(WebRequest("http://127.0.0.1:" + std::to_string(65536 + server.Port()) + "/", args), "");
  EXPECT_EQ(args.extraHeaders, "");  // no connection: nothing is written
  EXPECT_EQ(args.rawHeaders, "untouched");
  EXPECT_EQ(args.location, "untouched");
  // The server must see no request within 500 ms.
  EXPECT_FALSE(server.WaitForRequests(1, 500));
}

TEST_F(WebRequestTest, HeaderBlockMustFitFiveThousandCharacters) {
  // Filler lines of 1000 characters (Wine cuts single header lines at about 4 KiB).
  struct Case {
    int fillerLines;
    bool fits;
  } cases[] = {{3, true}, {4, true}, {6, false}};
  const std::string filler(1000, 'f');
  for (const Case& c : cases) {
    std::string lines = "Set-Cookie: k=v; path=/big\r\n";
    for (int i = 0; i < c.fillerLines; ++i) lines += "X-Filler-" + std::to_string(i) + ": " + filler + "\r\n";
    LoopbackHttpServer server(Always(HttpResponse("200 OK", lines, "after")));
    ASSERT_NE(server.Port(), 0);
    WebRequestArgs args;
    // Supplying empty cookies keeps the system store out, so a cookie left by an earlier case
    // cannot change the result.
    args.cookies = "";
    EXPECT_EQ(WebRequest(server.Url("/big"), args), "after") << c.fillerLines;
    if (c.fits) {
      EXPECT_NE(args.rawHeaders.find(lines), std::string::npos) << c.fillerLines;
      EXPECT_EQ(args.responseCookies, "k=v") << c.fillerLines;
    } else {
      // A block that does not fit gives all spaces and no cookies, but the body is still returned.
      EXPECT_EQ(args.rawHeaders, std::string(kHeaderBufferSize, ' ')) << c.fillerLines;
      EXPECT_EQ(args.responseCookies, "") << c.fillerLines;
    }
    EXPECT_EQ(args.location, args.rawHeaders) << c.fillerLines;
  }
}

TEST_F(WebRequestTest, OddResponseHeadersAndLongBody) {
  // 32 MiB, read 1 KiB at a time, must arrive whole and in order.
  std::string big(32u << 20, '\0');
  // Bytes vary along the buffer, so a chunk dropped, repeated or out of order fails the
  // comparison.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 2654435761u) >> 24);
  LoopbackHttpServer server(Always(HttpResponse(
      "200 OK", "Set-Cookie: flag\r\nSet-Cookie: novalue; secure\r\nSet-Cookie:\r\nLocation:\r\nX-Empty:\r\n", big)));
  ASSERT_NE(server.Port(), 0);
  WebRequestArgs args;
  const std::string body = WebRequest(server.Url("/odd"), args);
  EXPECT_EQ(body.size(), big.size());
  EXPECT_TRUE(body == big);
  // Expected result for the three cookie lines: flag gives an empty entry, novalue; secure gives
  // novalue, and the empty line gives another empty entry. The empty Location leaves location
  // equal to rawHeaders.
  EXPECT_EQ(args.responseCookies, "; novalue; ");
  EXPECT_EQ(args.location, args.rawHeaders);
}

TEST_F(WebRequestTest, TextsGoOutInTheAnsiCodePage) {
  // Without code page 936 as the system ANSI code page, the expected bytes below would not apply.
  ASSERT_EQ(GetACP(), 936u);
  LoopbackHttpServer server(Always(HttpResponse("200 OK", "", "ok")));
  ASSERT_NE(server.Port(), 0);
  WebRequestArgs args;
  args.method = RequestMethod::Post;
  args.postText = "name=值";
  args.extraHeaders = "X-Name: 桌面";
  EXPECT_EQ(WebRequest(server.Url("/form"), args), "ok");
  ASSERT_EQ(server.Requests().size(), 1u);
  const RecordedRequest got = server.Requests()[0];
  EXPECT_EQ(got.body, "name=\xD6\xB5");  // GBK, not the UTF-8 E5 80 BC
  EXPECT_EQ(got.Header("X-Name"), "\xD7\xC0\xC3\xE6");
  // postBytes is left holding the converted bytes that were sent.
  EXPECT_EQ(args.postBytes, "name=\xD6\xB5");
  // The caller's texts stay as they were given.
  EXPECT_EQ(args.extraHeaders.substr(0, 14), "X-Name: 桌面");
}

// Answers that never end, never come or bring a large header block: the visit reads
// a few KiB of the body, writes nothing to the web cache and comes back.
TEST_F(WebRequestTest, StartupVisitReadsABoundedAnswerAndCachesNothing) {
  // A 64 MiB body and at least 256 KiB of 200-character header lines, both far larger than the
  // visit may read.
  std::string flood(64u << 20, 'x');
  std::string manyHeaders;
  for (int i = 0; manyHeaders.size() < (256u << 10); ++i)
    manyHeaders += "X-Flood-" + std::to_string(i) + ": " + std::string(200, 'h') + "\r\n";
  struct Case {
    const char* name;
    std::string response;
  } cases[] = {
      // Declares a length it never reaches: only the bound ends the read.
      {"endless body", "HTTP/1.1 200 OK\r\nContent-Length: 1099511627776\r\n\r\n" + flood},
      {"huge headers", HttpResponse("200 OK", manyHeaders, "small")},
      {"silent server", ""},
      {"plain page", HttpResponse("200 OK", "Cache-Control: max-age=3600\r\n", std::string(100000, 'p'))},
  };
  for (const Case& c : cases) {
    LoopbackHttpServer server([&](const RecordedRequest&) -> std::optional<std::string> {
      // An empty response makes the responder send nothing: the silent server case.
      if (c.response.empty()) return std::nullopt;
      return c.response;
    });
    ASSERT_NE(server.Port(), 0);
    // A path of its own for each case, so a cache entry from an earlier case or run cannot be
    // mistaken for this one.
    const std::string url = server.Url("/visit" + Narrow(test::UniqueSuffix()) + "/");
    const std::string read = VisitSite(url, std::chrono::seconds(3));
    EXPECT_LE(read.size(), kStartupVisitBodyLimit) << c.name;
    EXPECT_EQ(server.Requests().size(), 1u) << c.name;
    DWORD size = 0;
    const std::wstring wide = Widen(url);
    // Called with no buffer, success or ERROR_INSUFFICIENT_BUFFER both mean a cache entry exists.
    // Only another failure counts as nothing cached.
    EXPECT_FALSE(GetUrlCacheEntryInfoW(wide.c_str(), nullptr, &size) || GetLastError() == ERROR_INSUFFICIENT_BUFFER)
        << c.name << ": the answer went to the web cache";
  }
}

}  // namespace
}  // namespace velkor
