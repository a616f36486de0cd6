#pragma once
// The logins the user gave, by what they were given for, shared by the transports of one proxy:
// one login serves the WSDL fetch, its imports and the calls alike. Kept in memory only.

#include <map>
#include <string>
#include <utility>

struct TLogin {
  std::string UserName;
  std::string Password;
};

class TLoginStore {
 public:
  // The login given for `challenger` (a server's origin, or a proxy) and `realm`; null when none
  // was.
  const TLogin* Find(const std::string& challenger, const std::string& realm) const {
    const auto found = logins_.find({challenger, realm});
    return found == logins_.end() ? nullptr : &found->second;
  }

  // Keeps `login` in place of any given before for the same challenger and realm.
  void Keep(const std::string& challenger, const std::string& realm, TLogin login) {
    logins_[{challenger, realm}] = std::move(login);
  }

 private:
  std::map<std::pair<std::string, std::string>, TLogin> logins_;
};
