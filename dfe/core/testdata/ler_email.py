#!/usr/bin/env python3
"""Prints the MIME tree of a message file as Python's email parser reads it, one line per part:
indentation by depth, content type, then disposition, file name, charset, description and the
decoded content (text as repr, binary as its length and SHA-256 prefix). Header lines first.
A message without a well-formed Message-ID, or without a plain-text part for readers that show
no HTML, gets a DEFECTS line saying so."""
import email, email.policy, email.utils, hashlib, re, sys

msg = email.message_from_binary_file(open(sys.argv[1], "rb"), policy=email.policy.default)
for h in ("From", "To", "CC", "Bcc", "Subject", "Reply-To", "X-Mailer", "X-Priority",
          "Return-Receipt-To", "Disposition-Notification-To"):
    if msg[h] is not None:
        print("%s: %s" % (h, msg[h]))
if msg.defects:
    print("DEFECTS:", msg.defects)
mid = msg["Message-ID"]
if mid is None:
    print("DEFECTS: sem Message-ID")
elif not re.fullmatch(r"<[^<>@\s]+@[^<>@\s]+>", str(mid).strip()):
    print("DEFECTS: Message-ID malformado: %r" % str(mid))


def walk(p, depth):
    line = "  " * depth + p.get_content_type()
    if p.is_multipart():
        print(line)
        for c in p.iter_parts():
            walk(c, depth + 1)
        return
    extra = []
    if p.get_content_disposition():
        extra.append("disp=" + p.get_content_disposition())
    if p.get_filename():
        extra.append("file=" + p.get_filename())
    if p.get_content_charset() and p.get_content_maintype() == "text" and not p.get_filename():
        extra.append("charset=" + p.get_content_charset())
    if p["Content-Description"]:
        extra.append("descr=" + str(p["Content-Description"]))
    if p["Content-ID"]:
        extra.append("cid=" + str(p["Content-ID"]))
    if p.defects:
        extra.append("DEFECTS=" + repr(p.defects))
    data = p.get_payload(decode=True)
    if p.get_content_maintype() == "text" and not p.get_filename():
        extra.append(repr(data.decode(p.get_content_charset() or "ascii")))
    else:
        extra.append("%d bytes sha256=%s" % (len(data), hashlib.sha256(data).hexdigest()[:12]))
    print(line + " " + " ".join(extra))


walk(msg, 0)
if not any(p.get_content_type() == "text/plain" and not p.get_filename() for p in msg.walk()):
    print("DEFECTS: sem parte de texto simples")
