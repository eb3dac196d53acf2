#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets that need binary or crafted files (fuzz/corpus/<target>/).
Run from the repository's top folder: python3 fuzz/make_seeds.py"""
import hashlib, os, struct, zlib

top = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'corpus')


def put(target, name, data):
    folder = os.path.join(top, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data if isinstance(data, bytes) else data.encode('utf-8'))


# --- report files (.r13): little-endian, floats single precision, format 2 ends with a SHA-256 ---
def b(data):
    data = data.encode('utf-8') if isinstance(data, str) else data
    return struct.pack('<I', len(data)) + data


def style(family='DejaVu Sans', size=8.0, flags=0):
    return b(family) + struct.pack('<fBiIIIf', size, flags, 0x21, 0xff000000, 0, 0xff000000, 0.0)


def item(kind=0, page_text=0, style=0, image=-1, name=0, rect=(10.0, 10.0, 60.0, 5.0), text=''):
    return struct.pack('<BBHiI4f', kind, page_text, style, image, name, *rect) + b(text)


def png(width, height, complete=True):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    out = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
    if complete:
        out += chunk(b'IDAT', zlib.compress(b''.join(b'\0' + b'\xff' * 3 * width for _ in range(height))))
    return out + chunk(b'IEND', b'')


def archive(styles, images, names, pages, version=2, title='Relatório'):
    out = b'R13PAGES' + struct.pack('<HHff', version, 0, 210.0, 297.0) + b(title)
    out += struct.pack('<I', len(styles)) + b''.join(styles)
    out += struct.pack('<I', len(images)) + b''.join(b(i) for i in images)
    out += struct.pack('<I', len(names)) + b''.join(b(n) for n in names)
    out += struct.pack('<I', len(pages))
    for items in pages:
        out += struct.pack('<I', len(items)) + b''.join(items)
    out += b'R13FIM\0\0'
    return out + hashlib.sha256(out).digest() if version >= 2 else out


def signed(content):
    return content + hashlib.sha256(content).digest()


one_page = [[item(text='Quarto dianteiro 50,900'), item(kind=1, style=1, rect=(5.0, 5.0, 200.0, 287.0)),
             item(kind=2, rect=(5.0, 20.0, 200.0, 0.0)), item(page_text=3, text='Página 1 de 1')]]
two_styles = [style(), style('DejaVu Sans', 11.0, 1)]
put('fuzz_page_archive', 'one_page', archive(two_styles, [], ['texto'], one_page))
put('fuzz_page_archive', 'one_page_format_1', archive(two_styles, [], ['texto'], one_page, version=1))
put('fuzz_page_archive', 'logo', archive(two_styles, [png(4, 2)], ['ppImage1', 'texto'],
                                         [[item(kind=3, image=0), item(name=1, text='R13')]] * 2))
# The hostile files of the reliability issue, cut to what the reader sees before it refuses them.
put('fuzz_page_archive', 'images_5000px', archive([style()], [png(5000, 5000, complete=False)] * 16, ['i'],
                                                 [[item(kind=3, image=0)]]))
put('fuzz_page_archive', 'styles_20000', signed(
    b'R13PAGES' + struct.pack('<HHff', 2, 0, 210.0, 297.0) + b('x') + struct.pack('<I', 20000) +
    b''.join(style('DejaVu Sans', 4.0 + i * 0.01) for i in range(40))))
put('fuzz_page_archive', 'combining_accents', archive([style()], [], ['t'],
                                                     [[item(text='a' + '\u0301' * 9000)]]))
put('fuzz_page_archive', 'ten_million_pages', signed(
    b'R13PAGES' + struct.pack('<HHff', 2, 0, 210.0, 297.0) + b('x') + struct.pack('<IIII', 0, 0, 0, 10000000) +
    b'\0' * 4096 + b'R13FIM\0\0'))

# --- saved filters: the JSON file, a zero byte, a filter text to save ---
sets = '{"DEMO@1":[{"nome":"Manhã","filtros":"linha=2\\nabate=ontem:hoje\\nsem-peso"},' \
       '{"nome":"Fixos","filtros":"abate=01/12/2026:15/12/2026\\ndesossa=01/12/2026 06:00:15/12/2026 14:30:00"}],' \
       '"OUTRO@1":[{"nome":"Dele","filtros":"sem-abate"}]}'
put('fuzz_saved_filters', 'two_owners', sets + '\0' + 'linha=3\nops=12,15\nfamilia=7\nhabilitacao=2\nsem-legenda')
put('fuzz_saved_filters', 'not_objects', '{"DEMO@1":[1,"x",null,[],{"filtros":"linha=1"},{"nome":5},{"nome":" "},'
                                         '{"nome":"Ok","filtros":"sem-abate"}],"OUTRO@1":7}\0sem-abate')
put('fuzz_saved_filters', 'damaged_json', '{"DEMO@1":[{"nome":"a"\0abate=hoje-99999999:hoje+99999999')
put('fuzz_saved_filters', 'bad_dates', '[]\0abate=31/02/2026\ndesossa=32/01/2026 25:61:00:01/01/2026')
put('fuzz_saved_filters', 'many_sets', '{"DEMO@1":[' + ','.join(
    '{"nome":"Conjunto %d","filtros":"linha=%d"}' % (i, i % 5) for i in range(300)) + ']}\0linha=1')

# --- r13.ini: the role password, read literally ---
put('fuzz_r13_ini', 'plain', '[database]\nRolePassword=segredo\n')
put('fuzz_r13_ini', 'literal', '\ufeff; comentário\r\n[Database]\r\n  rolepassword = "pa\\ss;word,1 "\r\n')
put('fuzz_r13_ini', 'quotes', '[outra]\nRolePassword=nao\n[database]\nRolePassword=a"b""c\nRolePassword=segunda\n')
put('fuzz_r13_ini', 'no_section', 'RolePassword=x\n[database\nRolePassword\n')

# --- r13-relatorio.ini: the large-request limits ---
put('fuzz_report_settings', 'plain', '[aviso]\nlinhas=20000\npaginas=300\n')
put('fuzz_report_settings', 'typos', '[aviso]\r\nlinhas=20.000\r\npaginas=-1\r\n')
put('fuzz_report_settings', 'letters', '[aviso]\nlinhas=abc\npaginas=\n[outra]\nlinhas=1\n')
put('fuzz_report_settings', 'nested_variant', '[aviso]\nlinhas=@Variant(' + '\\0\\0\\0\\t\\0\\0\\0\\0\\x1' * 300 +
    '\\0\\0\\0\\x2\\0\\0\\0\\0\\x5)\npaginas=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\0\\x5)\n')


# --- TrueType faces: the tables the PDF writer reads, one simple and one composite glyph ---
def table_checksum(data):
    data += b'\0' * (-len(data) % 4)
    return sum(struct.unpack('>%dI' % (len(data) // 4), data)) & 0xffffffff


def font(long_offsets=False, cut_glyf=0):
    square = struct.pack('>hhhhh', 1, 0, 0, 500, 700) + struct.pack('>H', 3) + struct.pack('>H', 0) + \
        bytes([1, 1, 1, 1]) + struct.pack('>hhhh', 0, 500, 0, -500) + struct.pack('>hhhh', 0, 0, 700, 0)
    composite = struct.pack('>hhhhh', -1, 0, 0, 1000, 700) + struct.pack('>HHhh', 0x0001 | 0x0020, 1, 0, 0) + \
        struct.pack('>HHhh', 0x0001, 1, 500, 0)
    glyphs = [b'', square, composite]
    glyf, offsets = b'', []
    for g in glyphs:
        offsets.append(len(glyf))
        glyf += g + b'\0' * (-len(g) % 4)
    offsets.append(len(glyf))
    glyf = glyf[:len(glyf) - cut_glyf]
    loca = b''.join(struct.pack('>I', o) for o in offsets) if long_offsets else \
        b''.join(struct.pack('>H', o // 2) for o in offsets)
    head = struct.pack('>IIIIHHQQhhhhHHhhh', 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0, 1000, 0, 0,
                       0, -200, 1000, 800, 0, 8, 2, 1 if long_offsets else 0, 0)
    hhea = struct.pack('>Ihhh' + 'H' + 'hhhhhh' + 'hhhhh' + 'H', 0x00010000, 800, -200, 0, 1000, 0, 0, 1000,
                       1, 0, 0, 0, 0, 0, 0, 0, 3)
    maxp = struct.pack('>IH', 0x00005000, 3)
    hmtx = struct.pack('>HhHhHh', 500, 0, 500, 0, 1000, 0)
    cmap_sub = struct.pack('>HHHHHHH', 4, 32, 0, 4, 4, 1, 0) + struct.pack('>HH', 0x41, 0xffff) + b'\0\0' + \
        struct.pack('>HH', 0x41, 0xffff) + struct.pack('>hh', -0x41 + 1, 1) + struct.pack('>HH', 0, 0)
    cmap = struct.pack('>HHHHI', 0, 1, 3, 1, 12) + cmap_sub
    name = struct.pack('>HHH', 0, 0, 6)
    post = struct.pack('>IIhhIIIII', 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0)
    os2 = struct.pack('>HhHHHhhhhhhhhhhh', 0, 500, 400, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50, 250, 0) + \
        b'\0' * 10 + b'\0' * 16 + b'R13 ' + struct.pack('>HHHhhhHH', 0x40, 0x41, 0x42, 800, -200, 0, 1000, 200)
    tables = sorted({b'OS/2': os2, b'cmap': cmap, b'glyf': glyf, b'head': head, b'hhea': hhea, b'hmtx': hmtx,
                     b'loca': loca, b'maxp': maxp, b'name': name, b'post': post}.items())
    out = struct.pack('>IHHHH', 0x00010000, len(tables), 128, 3, len(tables) * 16 - 128)
    offset = 12 + 16 * len(tables)
    body = b''
    for tag, data in tables:
        out += tag + struct.pack('>III', table_checksum(data), offset + len(body), len(data))
        body += data + b'\0' * (-len(data) % 4)
    return out + body


put('fuzz_truetype', 'short_offsets', font())
put('fuzz_truetype', 'long_offsets', font(long_offsets=True))
put('fuzz_truetype', 'cut_glyf', font(cut_glyf=12))
