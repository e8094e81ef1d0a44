// One contract for both HTTP back ends (libcurl natively, WinHTTP under
// Wine), checked against the real loopback server and its request log.

#include "net/HttpClient.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <new>
#include <set>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "net/HttpTransport.h"

namespace lumora {
namespace {

using test::ServerBase;
using test::ServerConnections;
using test::ServerLog;
using test::ServerRequestLines;
using test::UniquePrefix;

std::string Pattern(std::size_t N) {
  std::string S(N, '\0');
  for (std::size_t I = 0; I < N; ++I) S[I] = static_cast<char>((I % 4096) % 251);
  return S;
}

bool HasLine(const std::string& Entry, const std::string& Line) {
  return ("\n" + Entry + "\n").find("\n" + Line + "\n") != std::string::npos;
}

// The names of the header lines of a logged request, lower-cased.
std::set<std::string> HeaderNames(const std::string& Entry) {
  std::set<std::string> Names;
  std::size_t Pos = Entry.find('\n');
  while (Pos != std::string::npos) {
    const std::size_t Start = Pos + 1;
    Pos = Entry.find('\n', Start);
    std::string Name = Entry.substr(Start, Entry.find(':', Start) - Start);
    for (char& C : Name) C = static_cast<char>(tolower(static_cast<unsigned char>(C)));
    if (!Name.empty()) Names.insert(Name);
  }
  return Names;
}

TEST(HttpClient, GetSendsExactlyTheProgramsHeadersAndReturnsTheBody) {
  const std::string Tag = UniquePrefix();
  THttpClient Client;
  EXPECT_EQ(Client.Get(ServerBase() + Tag + "/bytes/5000/page.html"), Pattern(5000));
  EXPECT_EQ(Client.ResponseCode(), 200);
  EXPECT_EQ(Client.ContentLength(), 5000);
  EXPECT_EQ(Client.Host(), "127.0.0.1");

  const auto Log = ServerLog(Tag);
  ASSERT_EQ(Log.size(), 1u);
  const std::string& E = Log[0];
  EXPECT_TRUE(HasLine(E, "GET " + Tag + "/bytes/5000/page.html HTTP/1.1")) << E;
  EXPECT_TRUE(HasLine(E, "User-Agent: Mozilla/3.0 (compatible; Indy Library)")) << E;
  EXPECT_TRUE(HasLine(E, "Accept: text/html, */*")) << E;
}

TEST(HttpClient, RequestsCarryNoHeadersButTheProgramsOwn) {
  const std::string Tag = UniquePrefix();
  THttpClient Client;
  Client.Get(ServerBase() + Tag + "/bytes/10/a.jpg");
  Client.Head(ServerBase() + Tag + "/bytes/10/a.jpg");
  const std::set<std::string> Allowed{"host", "user-agent", "accept", "connection"};
  for (const auto& E : ServerLog(Tag)) {
    const auto Names = HeaderNames(E);
    for (const char* Needed : {"host", "user-agent", "accept"})
      EXPECT_EQ(Names.count(Needed), 1u) << E;
    for (const auto& N : Names) EXPECT_EQ(Allowed.count(N), 1u) << N << " in\n" << E;
    EXPECT_TRUE(HasLine(E, "User-Agent: Mozilla/3.0 (compatible; Indy Library)")) << E;
    EXPECT_TRUE(HasLine(E, "Accept: text/html, */*")) << E;
  }
}

// An error reply is judged by its status line; a body that then stalls does
// not hold the request up.
TEST(HttpClient, AnErrorReplyFailsAtOnceEvenWhenItsBodyStalls) {
  for (bool Head : {false, true}) {
    THttpClient Client;
    const auto Start = std::chrono::steady_clock::now();
    int Status = 0;
    try {
      if (Head)
        Client.Head(ServerBase() + "/stall/404/10/a.jpg");
      else
        Client.Get(ServerBase() + "/stall/404/10/a.jpg");
    } catch (const EHttpError& E) {
      Status = E.StatusCode();
    }
    EXPECT_EQ(Status, 404);
    EXPECT_EQ(Client.ContentLength(), 1000);
    EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(4));
  }
}

// A sink gets the body as it arrives, in pieces of bounded size, binary bytes
// unchanged, and knows the announced length from the first piece on.
TEST(HttpClient, ASinkTakesTheBodyPieceByPiece) {
  THttpClient Client;
  std::string Body;
  std::size_t Pieces = 0, Largest = 0;
  std::int64_t Announced = -2;
  Client.Get(ServerBase() + "/bytes/300000/big.bin", [&](const char* Data, std::size_t Size) {
    if (Pieces++ == 0) Announced = Client.ContentLength();
    Largest = std::max(Largest, Size);
    Body.append(Data, Size);
    return true;
  });
  EXPECT_EQ(Body, Pattern(300000));
  EXPECT_EQ(Announced, 300000);
  EXPECT_GT(Pieces, 1u);
  EXPECT_LE(Largest, 64u * 1024);
}

// A sink that wants no more ends the request there, without an error and
// without waiting for the rest, however long the body.
TEST(HttpClient, ASinkThatWantsNoMoreEndsTheRequestWithoutError) {
  const char* Paths[] = {"/bytes/200000000/huge.bin", "/chunked/200000/x", "/slow/1000000/2000/x"};
  for (const char* Path : Paths) {
    THttpClient Client;
    std::size_t Calls = 0;
    const auto Start = std::chrono::steady_clock::now();
    EXPECT_NO_THROW(Client.Get(ServerBase() + Path, [&](const char*, std::size_t) {
      ++Calls;
      return false;
    })) << Path;
    EXPECT_EQ(Calls, 1u) << Path;
    EXPECT_EQ(Client.ResponseCode(), 200) << Path;
    EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::milliseconds(1500)) << Path;
  }
}

TEST(HttpClient, BodiesWithoutLengthOrArrivingSlowlyArriveWhole) {
  struct TCase {
    const char* Path;
    std::size_t Size;
  } Cases[] = {{"/chunked/7777/x", 7777}, {"/slow/2000/150/x", 2000}, {"/bytes/0/empty", 0}};
  for (const auto& C : Cases) {
    THttpClient Client;
    EXPECT_EQ(Client.Get(ServerBase() + C.Path), Pattern(C.Size)) << C.Path;
  }
}

TEST(HttpClient, HeadReportsTheAnnouncedLengthOrMinusOne) {
  struct TCase {
    std::string Path;
    std::int64_t Length;
  } Cases[] = {{"/announce/10240/0/a.jpg", 10240},
               {"/announce/3000000000/0/huge.jpg", 3000000000LL},
               {"/chunked/100/a.jpg", -1},
               {"/bytes/0/zero.jpg", 0}};
  for (const auto& C : Cases) {
    const std::string Tag = UniquePrefix();
    THttpClient Client;
    Client.Head(ServerBase() + Tag + C.Path);
    EXPECT_EQ(Client.ContentLength(), C.Length) << C.Path;
    const auto Log = ServerLog(Tag);
    ASSERT_EQ(Log.size(), 1u);
    EXPECT_EQ(Log[0].rfind("HEAD " + Tag + C.Path + " HTTP/1.1", 0), 0u) << Log[0];
  }
}

TEST(HttpClient, ErrorRepliesAndRedirectsFailWithTheirStatus) {
  struct TCase {
    std::string Path;
    int Status;
  } Cases[] = {{"/status/404/a.jpg", 404},
               {"/status/500/a.jpg", 500},
               {"/redirect/301/a.jpg", 301},
               {"/redirect/302/a.jpg", 302},
               {"/redirect/307/a.jpg", 307}};
  for (const auto& C : Cases) {
    for (bool Head : {false, true}) {
      const std::string Tag = UniquePrefix();
      THttpClient Client;
      int Got = 0;
      try {
        if (Head)
          Client.Head(ServerBase() + Tag + C.Path);
        else
          EXPECT_EQ(Client.Get(ServerBase() + Tag + C.Path), "");
      } catch (const EHttpError& E) {
        Got = E.StatusCode();
      }
      EXPECT_EQ(Got, C.Status) << C.Path << (Head ? " HEAD" : " GET");
      // The error reply's own length is still known; redirects are never followed.
      if (C.Status) {
        EXPECT_EQ(Client.ContentLength(), C.Status >= 400 ? 11 : 5) << C.Path;
      }
      EXPECT_EQ(ServerLog(Tag).size(), 1u) << C.Path;  // the redirect was not followed
    }
  }
}

TEST(HttpClient, NoReplyMeansStatusZeroAndNoLength) {
  const std::string Addresses[] = {
      "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/a.jpg",
      ServerBase() + "/short/100/50/a.jpg",  // closes before the announced end
  };
  for (const auto& A : Addresses) {
    THttpClient Client;
    try {
      Client.Get(A);
      ADD_FAILURE() << "no error for " << A;
    } catch (const EHttpError& E) {
      EXPECT_EQ(E.StatusCode(), 0) << A;
    }
  }
  THttpClient Client;
  EXPECT_THROW(Client.Head(Addresses[0]), EHttpError);
  EXPECT_EQ(Client.ContentLength(), -1);
  EXPECT_EQ(Client.ResponseCode(), 0);
}

TEST(HttpClient, OnlyPlainHttpIsRequested) {
  const std::string Tag = UniquePrefix();
  const std::string Port = ServerBase().substr(ServerBase().rfind(':'));
  const std::string Refused[] = {"https://127.0.0.1" + Port + Tag + "/a.jpg",
                                 "ftp://127.0.0.1" + Port + Tag + "/a.jpg",
                                 "127.0.0.1" + Port + Tag + "/a.jpg", ""};
  for (const auto& A : Refused) {
    THttpClient Client;
    EXPECT_THROW(Client.Get(A), EHttpError) << A;
  }
  EXPECT_TRUE(ServerLog(Tag).empty());
}

TEST(HttpClient, HostIsTheAddressHostEvenWhenTheRequestFails) {
  struct TCase {
    const char* Address;
    const char* Host;
  } Cases[] = {{"http://127.0.0.1:1/x", "127.0.0.1"},
               {"http://user:secret@127.0.0.1:1/x", "127.0.0.1"},
               {"http://[::1]:1/", "::1"},
               {"nothing-here", ""}};
  for (const auto& C : Cases) {
    THttpClient Client;
    EXPECT_THROW(Client.Get(C.Address), EHttpError) << C.Address;
    EXPECT_EQ(Client.Host(), C.Host) << C.Address;
  }
}

TEST(HttpClient, BothBackEndsSendTheSameRequestTarget) {
  const std::string Tag = UniquePrefix();
  THttpClient Client;
  Client.Get(ServerBase() + Tag + "/bytes/1/a b\xE9\"x.jpg?q=1&r=/s#frag");
  const auto Log = ServerLog(Tag);
  ASSERT_EQ(Log.size(), 1u);
  EXPECT_EQ(Log[0].rfind("GET " + Tag + "/bytes/1/a%20b%E9%22x.jpg?q=1&r=/s HTTP/1.1", 0), 0u)
      << Log[0];
}

// A picture that cannot be written fails inside the body sink. The error must
// reach the caller as it was thrown, not unwind through the back end.
TEST(HttpClient, AnErrorOfTheBodySinkEndsTheRequestAndReachesTheCaller) {
  THttpUrl Url;
  ASSERT_TRUE(ParseHttpUrl(ServerBase() + "/bytes/200000/big.jpg", Url));
  detail::THttpReply Reply;
  std::size_t Calls = 0;
  EXPECT_THROW(detail::PerformHttpRequest(Url, detail::THttpVerb::Get, Reply,
                                          [&](const char*, std::size_t) {
                                            if (++Calls == 2) throw std::bad_alloc();
                                            return true;
                                          }),
               std::bad_alloc);
  EXPECT_EQ(Calls, 2u);
  EXPECT_EQ(Reply.Status, 200);
}

// A session keeps one connection to a host alive for all its requests, HEAD
// and GET alike.
TEST(HttpSession, ManyRequestsShareOneKeptAliveConnection) {
  const std::string Tag = UniquePrefix();
  THttpSession Session;
  for (int I = 0; I < 12; ++I) {
    const std::string Address = ServerBase() + Tag + "/bytes/" + std::to_string(100 + I) + "/a.jpg";
    THttpClient Client(Session);
    Client.Head(Address);
    EXPECT_EQ(Client.ContentLength(), 100 + I);
    EXPECT_EQ(Client.Get(Address), Pattern(100 + I));
  }
  EXPECT_EQ(ServerRequestLines(Tag).size(), 24u);
  EXPECT_EQ(ServerConnections(Tag).Connections, 1);
}

// A server that ends connections its own way: announced (Connection: close),
// silently after every second reply, or just as the next request comes in.
// Every request is answered once, with its own reply; one that found its kept
// connection closed under it is sent again, once, on a new connection.
TEST(HttpSession, ConnectionsTheServerEndsAreReplacedWithoutLosingARequest) {
  struct TCase {
    const char* Mode;
    int Connections;
    int Dropped;
  } Cases[] = {{"/close", 16, 0}, {"/closeafter/2", 8, 0}, {"/dropafter/2", 8, 7}};
  for (const auto& C : Cases) {
    const std::string Tag = UniquePrefix();
    THttpSession Session;
    for (int I = 0; I < 8; ++I) {
      const std::string Path = "/site/p" + std::to_string(I) + ".jpg";
      THttpClient Client(Session);
      try {
        Client.Head(ServerBase() + Tag + C.Mode + Path);
        EXPECT_EQ(Client.ContentLength(), static_cast<std::int64_t>((Tag + Path).size()));
        EXPECT_EQ(Client.Get(ServerBase() + Tag + C.Mode + Path), Tag + Path) << C.Mode;
      } catch (const EHttpError& E) {
        ADD_FAILURE() << C.Mode << Path << ": " << E.what();
      }
    }
    EXPECT_EQ(ServerRequestLines(Tag).size(), 16u) << C.Mode;
    const auto Used = ServerConnections(Tag);
    EXPECT_EQ(Used.Connections, C.Connections) << C.Mode;
    EXPECT_EQ(Used.Dropped, C.Dropped) << C.Mode;
  }
}

// A host that answers with no HTTP at all, or resets every request, while
// sessions that used it came and went and others live: a reply that is no
// HTTP is never asked for again, and a reset request reaches the host at
// most once more than there are live sessions that could hold a stale
// connection to it.
TEST(HttpSession, AHostThatFailsEveryRequestIsNotAskedOverAndOver) {
  const std::string Tag = UniquePrefix();
  {
    std::vector<std::unique_ptr<THttpSession>> Gone;
    for (int I = 0; I < 10; ++I) {
      Gone.push_back(std::make_unique<THttpSession>());
      THttpClient(*Gone.back()).Get(ServerBase() + Tag + "/bytes/10/gone.jpg");
    }
  }
  const auto Tries = [&](THttpSession& Session, const std::string& Route) {
    const std::string Address = ServerBase() + Tag + Route + "p.jpg";
    THttpClient Client(Session);
    EXPECT_THROW(Client.Head(Address), EHttpError) << Route;
    EXPECT_THROW(Client.Get(Address), EHttpError) << Route;
    return ServerRequestLines(Tag + Route).size();
  };
  THttpSession A, B;
  EXPECT_EQ(Tries(A, "/garbage/"), 2u);  // its HEAD and its GET, once each

  THttpClient(A).Get(ServerBase() + Tag + "/bytes/10/a.jpg");
  THttpClient(B).Get(ServerBase() + Tag + "/bytes/10/b.jpg");
  const auto Reset = Tries(A, "/rst/");
  EXPECT_GE(Reset, 2u);
  EXPECT_LE(Reset, 2u * (1 + 2));
}

// A reply cut short (reset in its body, or closed before its announced end)
// fails alone and is not sent again; an error reply or a body the sink
// stopped is left unread with its connection. Whatever came before, the next
// request gets its own reply.
TEST(HttpSession, AReplyCutShortOrLeftUnreadFailsAloneAndTheNextGetsItsOwn) {
  struct TStep {
    const char* Path;
    int Status;  // of the error; 200: the reply arrives whole
    bool StopSink;
  } Steps[] = {{"/site/a.jpg", 200, false},
               {"/reset/100000/b.jpg", 0, false},
               {"/site/c.jpg", 200, false},
               {"/short/1000/500/d.jpg", 0, false},
               {"/site/e.jpg", 200, false},
               {"/stall/404/10/f.jpg", 404, false},
               {"/site/g.jpg", 200, false},
               {"/bytes/300000/h.jpg", 200, true},
               {"/site/i.jpg", 200, false},
               {"/chunked/70000/j.jpg", 200, true},
               {"/closeafter/1/site/k.jpg", 200, false},
               {"/site/l.jpg", 200, false}};
  const std::string Tag = UniquePrefix();
  THttpSession Session;
  for (const auto& S : Steps) {
    const std::string Address = ServerBase() + Tag + S.Path;
    THttpClient Client(Session);
    int Status = 200;
    std::string Body;
    try {
      if (S.StopSink) {
        Client.Get(Address, [&](const char*, std::size_t) { return false; });
      } else {
        Body = Client.Get(Address);
      }
    } catch (const EHttpError& E) {
      Status = E.StatusCode();
    }
    EXPECT_EQ(Status, S.Status) << S.Path;
    const std::string Path = S.Path;
    if (Status == 200 && !S.StopSink) {
      EXPECT_EQ(Body, Tag + Path.substr(Path.find("/site/"))) << S.Path;
    }
  }
  // Each was asked for once: nothing that had begun to arrive was sent again.
  EXPECT_EQ(ServerRequestLines(Tag).size(), std::size(Steps));
}

}  // namespace
}  // namespace lumora
