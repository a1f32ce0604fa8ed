-- Textos da base em WIN1252 com a colação WIN_PTBR (pesquisas sem distinção de acentos e de
-- maiúsculas) para todas as colunas criadas depois deste script.
ALTER CHARACTER SET WIN1252 SET DEFAULT COLLATION WIN_PTBR;
