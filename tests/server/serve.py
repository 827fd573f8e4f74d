"""scripts/server's body: a throwaway cluster and the server, until Ctrl-C or SIGTERM."""
import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402


def main():
    binary, args = sys.argv[1], sys.argv[2:]
    cluster = harness.Cluster()
    server = None
    try:
        server = harness.Server(binary, cluster.url, *args)
        print(server.url, flush=True)
        print("server: database %s; its log: %s; Ctrl-C stops both" % (cluster.url,
                                                                      server.log_path),
              file=sys.stderr, flush=True)
        signal.signal(signal.SIGTERM, lambda *_: (_ for _ in ()).throw(KeyboardInterrupt))
        server.proc.wait()
    except KeyboardInterrupt:
        pass
    finally:
        if server:
            server.stop()
        cluster.close()


if __name__ == "__main__":
    main()
