"""A local SMTP server for the mail manager's tests.

Usage: smtp_server.py OUTDIR [--user U --password P] [--cert CERT --key KEY] [--hold]
Prints "PORT <n>" once it listens; every accepted message is written to
OUTDIR/<n>.eml (raw content) and OUTDIR/<n>.env (MAIL FROM, then RCPT TO lines,
then "TLS" or "PLAIN" and the login used). With --hold the answer to each
message's text waits for a line "release" on stdin; "HELD <n>" is printed once
the n-th message is written and its answer waits. Ends on stdin closing.
"""
import argparse
import asyncio
import os
import socket
import ssl
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Gate:
    """Holds the n-th answer until "release" has come n times, or the server stops."""

    def __init__(self):
        self.cond = threading.Condition()
        self.opened = 0
        self.closing = False

    def wait(self, n):
        with self.cond:
            self.cond.wait_for(lambda: self.opened >= n or self.closing)

    def release(self):
        with self.cond:
            self.opened += 1
            self.cond.notify_all()

    def close(self):
        with self.cond:
            self.closing = True
            self.cond.notify_all()


class Saver:
    def __init__(self, outdir, gate=None):
        self.outdir = outdir
        self.count = 0
        self.gate = gate

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.outdir, str(self.count))
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        with open(base + ".env", "w", encoding="utf-8") as f:
            f.write(envelope.mail_from + "\n")
            for r in envelope.rcpt_tos:
                f.write(r + "\n")
            tls = "TLS" if session.ssl else "PLAIN"
            login = getattr(session, "velmora_login", "")
            f.write(tls + " " + login + "\n")
        if self.gate is not None:
            print("HELD", self.count, flush=True)
            await asyncio.get_running_loop().run_in_executor(None, self.gate.wait, self.count)
        return "250 Message accepted"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("outdir")
    p.add_argument("--user")
    p.add_argument("--password")
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--hold", action="store_true")
    a = p.parse_args()

    def authenticator(server, session, envelope, mechanism, auth_data):
        if not isinstance(auth_data, LoginPassword):
            return AuthResult(success=False, handled=False)
        ok = auth_data.login.decode("latin-1") == a.user and auth_data.password.decode("latin-1") == a.password
        if ok:
            session.velmora_login = auth_data.login.decode("latin-1")
        return AuthResult(success=ok, handled=False)

    kwargs = {}
    if a.user:
        kwargs.update(authenticator=authenticator, auth_require_tls=False)
    if a.cert:
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(a.cert, a.key)
        kwargs.update(tls_context=ctx, require_starttls=False)
    gate = Gate() if a.hold else None
    port = free_port()
    controller = Controller(Saver(a.outdir, gate), hostname="127.0.0.1", port=port, **kwargs)
    controller.start()
    print("PORT", port, flush=True)
    for line in sys.stdin:
        if gate is not None and line.strip() == "release":
            gate.release()
    if gate is not None:
        gate.close()
    controller.stop()


if __name__ == "__main__":
    main()
