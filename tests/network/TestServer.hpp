#pragma once
// The download tests' web server (test_server.py) on 127.0.0.1, and a certificate authority
// with a server certificate made for it by openssl at test time.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vxl::test {

class TestServer {
 public:
  // With a certificate and key it serves HTTPS.
  explicit TestServer(const std::string& cert = {}, const std::string& key = {}) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      const char* script = VXL_TEST_SERVER;
      if (cert.empty())
        execlp("python3", "python3", script, static_cast<char*>(nullptr));
      else
        execlp("python3", "python3", script, cert.c_str(), key.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    m_input = in[1];
    // The first line is the port, written once the server listens.
    std::string line;
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    m_port = std::atoi(line.c_str());
  }
  ~TestServer() {
    if (m_input >= 0) close(m_input);  // the server ends when its input does
    if (m_pid > 0) waitpid(m_pid, nullptr, 0);
  }
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  int port() const { return m_port; }
  std::string url(const std::string& path, const std::string& host = "127.0.0.1") const {
    return (m_tls ? "https://" : "http://") + host + ":" + std::to_string(m_port) + path;
  }
  void setTls(bool tls) { m_tls = tls; }

 private:
  pid_t m_pid = -1;
  int m_input = -1;
  int m_port = 0;
  bool m_tls = false;
};

// A certificate authority and a certificate for 127.0.0.1 signed by it, in `folder`.
struct TestCertificates {
  std::filesystem::path ca, cert, key;
  bool made = false;
  explicit TestCertificates(const std::filesystem::path& folder)
      : ca(folder / "ca.pem"), cert(folder / "server.pem"), key(folder / "server.key") {
    const std::string dir = folder.string();
    const std::string script =
        "cd '" + dir + "' && printf 'subjectAltName=IP:127.0.0.1\\nbasicConstraints=CA:FALSE\\n' > ext.cnf && "
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout ca.key -out ca.pem "
        "-days 2 -subj '/CN=Voxil Test CA' 2>/dev/null && "
        "openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout server.key -out server.csr "
        "-subj '/CN=127.0.0.1' 2>/dev/null && "
        "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2 "
        "-extfile ext.cnf 2>/dev/null";
    made = std::system(script.c_str()) == 0;
  }
};

}  // namespace vxl::test
