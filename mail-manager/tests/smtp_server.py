"""A local SMTP server for the mail manager's tests.

Usage: smtp_server.py OUTDIR [--user U --password P] [--cert CERT --key KEY]
Prints "PORT <n>" once it listens; every accepted message is written to
OUTDIR/<n>.eml (raw content) and OUTDIR/<n>.env (MAIL FROM, then RCPT TO lines,
then "TLS" or "PLAIN" and the login used). Ends on stdin closing.
"""
import argparse
import asyncio
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Saver:
    def __init__(self, outdir):
        self.outdir = outdir
        self.count = 0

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
        return "250 Message accepted"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("outdir")
    p.add_argument("--user")
    p.add_argument("--password")
    p.add_argument("--cert")
    p.add_argument("--key")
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
    port = free_port()
    controller = Controller(Saver(a.outdir), hostname="127.0.0.1", port=port, **kwargs)
    controller.start()
    print("PORT", port, flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
