-- As alíquotas interestaduais do ICMS da Resolução do Senado Federal nº 22/1989: 7% nas saídas
-- das regiões Sul e Sudeste, exceto o Espírito Santo, para as regiões Norte, Nordeste e
-- Centro-Oeste e para o Espírito Santo; 12% nas demais operações interestaduais. Os 4% dos
-- produtos importados (Resolução nº 13/2012) valem à parte, pela origem da mercadoria, e não
-- entram nesta tabela. Só entram os pares de estados que ainda não existem: o que o operador
-- cadastrou fica como está, e aplicar de novo não duplica nada.
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE VARIABLE ID INTEGER;
  DECLARE VARIABLE ORIGEM INTEGER;
  DECLARE VARIABLE SIGLA_ORIGEM VARCHAR(2);
  DECLARE VARIABLE DESTINO INTEGER;
  DECLARE VARIABLE SIGLA_DESTINO VARCHAR(2);
  DECLARE VARIABLE ALIQUOTA NUMERIC(18,4);
BEGIN
  SELECT COALESCE(MAX(UFICMS_ID), 0) FROM UF_RELACAO_ICMS INTO :ID;
  FOR SELECT UF_ID, UF_SIGLA FROM UF WHERE UF_SIGLA IN ('AC', 'AL', 'AP', 'AM', 'BA', 'CE', 'DF',
      'ES', 'GO', 'MA', 'MT', 'MS', 'MG', 'PA', 'PB', 'PR', 'PE', 'PI', 'RJ', 'RN', 'RS', 'RO',
      'RR', 'SC', 'SP', 'SE', 'TO') ORDER BY UF_SIGLA INTO :ORIGEM, :SIGLA_ORIGEM DO
    FOR SELECT UF_ID, UF_SIGLA FROM UF WHERE UF_SIGLA IN ('AC', 'AL', 'AP', 'AM', 'BA', 'CE', 'DF',
        'ES', 'GO', 'MA', 'MT', 'MS', 'MG', 'PA', 'PB', 'PR', 'PE', 'PI', 'RJ', 'RN', 'RS', 'RO',
        'RR', 'SC', 'SP', 'SE', 'TO') AND UF_ID <> :ORIGEM ORDER BY UF_SIGLA
        INTO :DESTINO, :SIGLA_DESTINO DO
    BEGIN
      IF (NOT EXISTS(SELECT 1 FROM UF_RELACAO_ICMS WHERE UFICMS_FK_UF_ORIGEM = :ORIGEM AND
          UFICMS_FK_UF_DESTINO = :DESTINO)) THEN
      BEGIN
        ALIQUOTA = 12;
        IF (SIGLA_ORIGEM IN ('PR', 'SC', 'RS', 'SP', 'RJ', 'MG') AND SIGLA_DESTINO IN ('AC', 'AP',
            'AM', 'PA', 'RO', 'RR', 'TO', 'AL', 'BA', 'CE', 'MA', 'PB', 'PE', 'PI', 'RN', 'SE',
            'DF', 'GO', 'MT', 'MS', 'ES')) THEN
          ALIQUOTA = 7;
        ID = ID + 1;
        INSERT INTO UF_RELACAO_ICMS (UFICMS_ID, UFICMS_FK_UF_ORIGEM, UFICMS_FK_UF_DESTINO,
          UFICMS_ALIQUOTA) VALUES (:ID, :ORIGEM, :DESTINO, :ALIQUOTA);
      END
    END
END^
SET TERM ; ^
