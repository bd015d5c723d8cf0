#!/usr/bin/python3
"""A mail server on loopback for the mail tests, built on aiosmtpd.

    smtp_peer.py OUTDIR [--refuse-rcpt | --drop-data | --silent]

Prints "PORT <n>" once it listens, then runs until its standard input closes. Every message it
takes is parsed with Python's email package and written to OUTDIR/<n>.json (n = 1, 2, ...):
envelope, decoded headers, the body's character set and its lines as a reader shows them.
--refuse-rcpt answers every recipient with 550; --drop-data drops the connection when the message
text arrives; --silent accepts connections and never says a word.
"""
import asyncio
import email
import email.policy
import json
import os
import sys

from aiosmtpd.smtp import SMTP


class Keeper:
    def __init__(self, folder, mode):
        self.folder = folder
        self.mode = mode
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.mode == 'refuse-rcpt':
            return '550 5.1.1 No such user here'
        envelope.rcpt_tos.append(address)
        return '250 OK'

    async def handle_DATA(self, server, session, envelope):
        if self.mode == 'drop-data':
            server.transport.abort()
            return '451 gone'
        raw = envelope.original_content or envelope.content
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        body = msg.get_content()
        lines = body.replace('\r\n', '\n').split('\n')
        if lines and lines[-1] == '':
            lines.pop()
        record = {
            'mail_from': envelope.mail_from,
            'rcpt_tos': envelope.rcpt_tos,
            'from': str(msg['From']),
            'reply_to': str(msg['Reply-To']),
            'to': str(msg['To']),
            'subject': str(msg['Subject']),
            'date_epoch': int(msg['Date'].datetime.timestamp()),
            'date_offset_minutes': int(msg['Date'].datetime.utcoffset().total_seconds() // 60),
            'content_type': msg.get_content_type(),
            'charset': msg.get_content_charset(),
            'receipt_request': msg.get('Disposition-Notification-To') is not None,
            'body_lines': lines,
            'raw_line_lengths_ok': all(len(l) <= 998 for l in raw.split(b'\r\n')),
        }
        self.count += 1
        path = os.path.join(self.folder, '%d.json' % self.count)
        with open(path + '.tmp', 'w', encoding='utf-8') as f:
            json.dump(record, f, ensure_ascii=False)
        os.replace(path + '.tmp', path)
        return '250 Message accepted'


async def silent(reader, writer):
    await reader.read()  # say nothing until the other side gives up
    writer.close()


async def main():
    folder = sys.argv[1]
    mode = sys.argv[2][2:] if len(sys.argv) > 2 else ''
    loop = asyncio.get_running_loop()
    if mode == 'silent':
        server = await asyncio.start_server(silent, '127.0.0.1', 0)
    else:
        keeper = Keeper(folder, mode)
        server = await loop.create_server(lambda: SMTP(keeper, hostname='peer.test'), '127.0.0.1', 0)
    print('PORT %d' % server.sockets[0].getsockname()[1], flush=True)
    await loop.run_in_executor(None, sys.stdin.read)
    server.close()


asyncio.run(main())
