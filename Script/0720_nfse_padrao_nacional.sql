-- NFS-e pelo Padrão Nacional: com "S", toda NFS-e da empresa vai pelo emissor nacional, qualquer
-- que seja o provedor que a tabela de serviços dá ao município (ou nenhum). Pode ser aplicado de
-- novo.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'CONFIGURACAO_SISTEMA' AND RDB$FIELD_NAME = 'CONFIG_NFSE_PADRAO_NACIONAL')) THEN
    EXECUTE STATEMENT 'ALTER TABLE CONFIGURACAO_SISTEMA ADD CONFIG_NFSE_PADRAO_NACIONAL CHAR(1) DEFAULT ''N''';
END^
SET TERM ; ^
