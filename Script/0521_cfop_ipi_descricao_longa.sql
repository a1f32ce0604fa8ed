-- As descrições oficiais dos CFOP e dos enquadramentos do IPI passam de 150 caracteres (até 330 e
-- 407): as colunas crescem para caber o texto inteiro. Alterar para o mesmo tipo de novo não muda
-- nada: o script pode ser aplicado de novo.
ALTER TABLE CFOP ALTER COLUMN CFOP_DESCRICAO TYPE VARCHAR(500);
ALTER TABLE IPI_ENQUADRAMENTO ALTER COLUMN IE_DESCRICAO TYPE VARCHAR(500);
