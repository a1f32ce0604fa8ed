# Building blocks of the report templates: boxes with a caption, bands, pages.
from xml.sax.saxutils import escape, quoteattr
_n = [0]
def nm(prefix):
    _n[0] += 1
    return f"{prefix}{_n[0]}"

def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None: continue
        k = k.replace('_', '-')
        if isinstance(v, bool): v = 'true' if v else 'false'
        if isinstance(v, float): v = ('%.2f' % v).rstrip('0').rstrip('.')
        out.append(f'{k}={quoteattr(str(v))}')
    return ' '.join(out)

def text(x, y, w, h, content, name=None, size=7, **kw):
    name = name or nm('Memo')
    return f'<text {attrs(name=name, left=x, top=y, width=w, height=h, size=size, **kw)}>{escape(content)}</text>'

def box(x, y, w, h, label, value='', name=None, size=7, lsize=5, vname=None, **kw):
    """A framed box with a small caption and its value below it."""
    s = text(x, y, w, h, label, name=(name + 'Rotulo') if name else None, size=lsize, frame='all', wrap=False, gap_y=0.2,
             visible_if=kw.get('visible_if'))
    if value != '':
        s += text(x, y + 2.3, w, h - 2.3, value, name=vname or name, size=size, shrink=True, **kw)
    return s

def rect(x, y, w, h, name=None, **kw):
    return f'<rect {attrs(name=name or nm("Shape"), left=x, top=y, width=w, height=h, **kw)}/>'

def line(x, y, w, h, name=None, **kw):
    return f'<line {attrs(name=name or nm("Line"), left=x, top=y, width=w, height=h, **kw)}/>'

def band(type_, name, height, body, **kw):
    return f'<band {attrs(type=type_, name=name, height=height, **kw)}>\n' + '\n'.join(body) + '\n</band>'

def report(name, pages, variables=()):
    v = ''.join(f'  <variable {attrs(name=n, value=e)}/>\n' for n, e in variables)
    return f'<?xml version="1.0" encoding="UTF-8"?>\n<report {attrs(name=name)}>\n{v}' + '\n'.join(pages) + '\n</report>\n'

def page(name, w, h, bands, ml=6, mt=8, mr=5.1, mb=8):
    return f'<page {attrs(name=name, width=w, height=h, margin_left=ml, margin_top=mt, margin_right=mr, margin_bottom=mb)}>\n' + '\n'.join(bands) + '\n</page>'
