-- A base de ICMS digitada no item (modalidade "T", e "M" no CSOSN 900) fica guardada à parte:
-- o cálculo dos totais reduz a base a partir dela, e calcular de novo não reduz duas vezes.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS
                 WHERE RDB$RELATION_NAME = 'NF_PRODUTO'
                   AND RDB$FIELD_NAME = 'NFPROD_ICMS_BASE_INFORMADA')) THEN
    EXECUTE STATEMENT 'ALTER TABLE NF_PRODUTO ADD NFPROD_ICMS_BASE_INFORMADA NUMERIC(18,2)';
END^
SET TERM ; ^
