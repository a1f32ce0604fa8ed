-- A chave das ocorrências das NFS-e (a sequência é do 0810). Pode ser aplicado de novo.
SET TERM ^ ;
CREATE OR ALTER PROCEDURE GERA_ID_NFS_OCORRENCIAS
RETURNS (ID INTEGER)
AS
BEGIN
  ID = GEN_ID(GEN_NFS_OCORRENCIAS, 1);
END^
SET TERM ; ^
