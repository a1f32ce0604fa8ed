-- Numeração das NF-e importadas (configuração "numerar as importadas"): cada transmissão dá à
-- nota o próximo número da empresa e a série da configuração, na mesma transação que avança o
-- último número. A linha da configuração fica presa até o fim da transação, então duas
-- transmissões nunca recebem o mesmo número.
SET TERM ^ ;

CREATE OR ALTER PROCEDURE NUMERA_IMPNF (PID_IMPNF INTEGER)
RETURNS (NUMERO VARCHAR(9), SERIE VARCHAR(3))
AS
DECLARE VARIABLE VEMPRESA INTEGER;
BEGIN
  NUMERO = NULL;
  SERIE = NULL;
  VEMPRESA = NULL;
  SELECT IMPNF_FK_EMPRESA FROM IMPORT_NF WHERE IMPNF_ID = :PID_IMPNF INTO :VEMPRESA;
  IF (VEMPRESA IS NULL) THEN
    EXIT;
  UPDATE CONFIGURACAO_SISTEMA
     SET CONFIG_ULTIMO_NUMERO_NFE =
         CAST(CAST(COALESCE(NULLIF(TRIM(CONFIG_ULTIMO_NUMERO_NFE), ''), '0') AS BIGINT) + 1
              AS VARCHAR(9))
   WHERE CONFIG_FK_EMPRESA = :VEMPRESA
  RETURNING CONFIG_ULTIMO_NUMERO_NFE, TRIM(CONFIG_SERIE_NFE) INTO :NUMERO, :SERIE;
  IF (NUMERO IS NULL) THEN
    EXIT;
  UPDATE IMPORT_NF SET IMPNF_NUMERO = :NUMERO, IMPNF_SERIE = :SERIE WHERE IMPNF_ID = :PID_IMPNF;
END^

SET TERM ; ^
