#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets from the sample data.

Run from the repository root after a build of the sample data:
    fuzz/make_seeds.py [BUILT_DATA_DIR]     (default build-fuzz/data)
Each seed is a handful of bytes to a few kilobytes; sections of one input
are separated by the line "##" (see fuzz/support/fuzz_input.h).
"""
import os
import struct
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
built = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build-fuzz", "data")
SEP = b"\n##\n"


def data(name):
    with open(os.path.join(root, "data", name), "rb") as f:
        return f.read()


def fst():
    with open(os.path.join(built, "Zelvanor.FST"), "rb") as f:
        return f.read()


def write(target, name, content):
    directory = os.path.join(root, "fuzz", "corpus", target)
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, name), "wb") as f:
        f.write(content)


def joined(*sections):
    return SEP.join(sections)


database = fst()
stations, links = struct.unpack_from("<hh", database, 0)
station_bytes = database[4:4 + 48 * stations]
link_bytes = database[4 + 48 * stations:]
stn = data("Zelvanor.STN")

# station_database: query ## Zelvanor.FST ## Zelvanor.STN
for name, query in [("station", b"DB0QAM"), ("locator", b"JN58SE"), ("field", b"JN58"),
                    ("frequency", b"144.850"), ("prefix", b"DB0Q")]:
    write("station_database", name, joined(query, database, stn))
write("station_database", "short_file", joined(b"DB0QAM", database[:4 + 48 * 2 + 10], stn))
write("station_database", "counts_too_high", joined(b"DB0QAM", struct.pack("<hh", 6000, 20000), stn))

# language: key ## Zelvanor.SPK ## code ## language file ## rundat.zub
spk = data("Zelvanor.SPK")
write("language", "english", joined(b"DL", spk, b"E", data("Zelvanor.E"), b"LANGUAGE E\r\n"))
write("language", "german_rundat", joined(b"", spk, b"G", data("Zelvanor.G"), b"CALL DB0ABC\r\nLANGUAGE  g\r\n"))
write("language", "no_language", joined(b"XX", spk, b"-", b"", b""))
write("language", "placeholders", joined(b"O", b"E\r\nOE=F\r\n", b"F", b"[\r\n]\r\nx[y]z\r\n[" + b"a" * 300 + b"\r\n", b""))

# stn_locator: lines of Zelvanor.STN, and locators
write("station_lists", "sample", joined(data("Zelvanor.STN"), data("Zelvanor.LNK")))
write("station_lists", "mixed_encodings",
      joined(b"\xef\xbb\xbfDB0AAA,0,9405,0,0,0,144.8,,,,M\x81nchen,R\r\nDB0AAA,,,,,,438.1,,,,,\r\n"
             b"DB0BBB,2,9405,0,0,0,,,,,N\xc3\xbcrnberg \xe2\x80\x93,\r\nDB0CCC,2,9405,0,0,0,,,,,\xc0\xbc,\r\n",
             b"# M\xc3\xbc\r\nDB0AAA,DB0BBB,0,0,9405,1200,0,10\r\nDB0BBB,DB0CCC,0,0,9405,1200,0,10\r\n\x1a\xc3"))
write("stn_locator", "sample_stn", stn[:1500])
write("stn_locator", "locators", b"JN58SE\nJN58SE\nAA00AA\nRR99XX\nJN48\n      \nzz99zz\n,,,\nNO COMMA\n")

# route: request lines ## Zelvanor.N_V ## link records
write("route", "chain", joined(b"DB0QST\nDB0QAM\nDB0QTU\nDB0QHN/DB0QST", b"DB0QAU\r\n", link_bytes[:25 * 150]))
write("route", "prefix_entries", joined(b"DB0QAM\nDB0QST\n" + b"DB0QFS\n" * 55 + b"DB0QAM/DB0QAM", b"", link_bytes[:25 * 30]))
write("route", "no_links", joined(b"DB0QAM\nDB0QST", b"", b""))

# dialogue: first byte the starting state, then lines
write("dialogue", "info_menu", b"\x00I\nC DB0QAM\nC\nDB0QST\nL\nJN58SE\nL JN58\nF 144.850\nP DB0Q\nH\nM\nS\nQ\n")
write("dialogue", "route_menu", b"\x00R\nS DB0QST\nD DB0QAM\nE DB0QTU\nE DB0QHN/DB0QST\nL\nH\nM\n")
write("dialogue", "languages", b"\x00L\nG\nL\nxx\nL E\nH\nQ\n")
write("dialogue", "answers", b"\x0bDB0QAM DB0QST DB0QTU DB0QHN\nR I C DB0 Q\r\n")


def frame(kind, payload):
    return kind + struct.pack("<H", len(payload)) + payload


def entry(number, line=None):
    payload = bytes([number])
    if number == 2:
        payload += bytes([len(line)]) + line
    return frame(b"E", payload)


channel = bytearray(358)
channel[10] = 6
channel[11:17] = b"DL1ABC"
chan = frame(b"c", bytes(channel))
write("host_frames", "conversation", entry(1) + chan + entry(2, b"I") + entry(2, b"C DB0QAM") + entry(2, b"Q"))
write("host_frames", "free_channel", entry(1) + frame(b"c", bytes(10) + b"\x06" + b"\xfa" * 6 + bytes(341)) + entry(3) + entry(4))
write("host_frames", "registers", frame(b"i", struct.pack("<HHHH", 0x4750, 1, 2, 3)) + entry(9))

# tallymox: tallymox.cfg ## users.zub ## command line


def user(call, mybbs, name=b"Hans", logins=7):
    record = bytearray(512)
    record[0:len(call)] = call
    record[7:7 + len(name)] = name
    record[22:22 + len(mybbs)] = mybbs
    record[72] = 1
    struct.pack_into("<iiiiiii", record, 219, 800000000, 800001000, 800002000, 3, 4, 5, logins)
    record[316] = 1
    return bytes(record)


cfg = b"# settings\r\nlifetime=30\r\nsavepfad=/box/import\r\nsavename=ALLE\r\nsysop=DB0ABC\r\n"
users = user(b"DL1ABC", b"DB0QBX.#BAY.DEU.EU") + user(b"DK2XYZ", b"DB0QBX") + user(b"OE1AAA", b"OE1XAB.#W") + b"tail"
write("tallymox", "personal", joined(cfg, users, b"DL1ABC f"))
write("tallymox", "mybbs_list", joined(cfg, users, b"b db0qbx pfs"))
write("tallymox", "count", joined(b"savepfad=", users[:512], b"c"))

# tell: init.zub ## bulletin.zub ## list.zub ## harkback.chk ## answer ## tell.dat


def list_line(sender, mark, target, title):
    return (b"   12 03" + sender.ljust(6) + mark + b"0512 1530   1234" + target.ljust(30) + title)


init = b"mycall db0abc\r\nboxaddress   db0abc.#bay.deu.eu\r\ninfopath info\r\n"
bulletin = b"ALLE general\r\nINFO information\r\n T tell requests\r\nIT computers\r\n"
listing = b"\r\n".join([list_line(b"DL1ABC", b">", b"", b"DIR @ DB0ABC"),
                        list_line(b"DK2XY", b">", b"DB0ABC", b"READ 3 @ DB0ABC"),
                        list_line(b"DL3", b"R", b"", b"LIST X"),
                        list_line(b"OE1", b">", b"OE1XAB", b"DIR")]) + b"\r\n\x1atail"
rules = b"3 DIRECTORY\r\n1 READ\r\n4 LIST\r\n"
answer = b"line one\r\nNNNN\r\n  nnnn  \r\nlast\r\n"
tell = b"ALLE @ WW Test\r\nDL1ABC Hello\r\n"
write("tell", "chain", joined(init, bulletin, listing, rules, answer, tell))
write("tell", "main_board_t", joined(b"BOXADDRESS X\r\nINFOPATH /box/\r\n", b"T tell\r\n", listing, rules, b"", b""))
write("tell", "missing_keys", joined(b"nothing\r\n", b"", b"", b"", b"", b""))

# command_line: NUL-separated arguments
write("command_line", "route", b"DB0QST\0DB0QAM\0DB0QTU/DB0QHN\0C")
write("command_line", "shapes", b"JN58SE\0JN58\0145.200 x\0001E5\0-.5\0/L:E\0/STAT")
