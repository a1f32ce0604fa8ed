-- Senhas de usuário guardadas como hash com sal (PBKDF2): a coluna passa a caber o texto do hash.
-- Alterar para o mesmo tipo de novo não muda nada: o script pode ser aplicado de novo.
ALTER TABLE USUARIO ALTER COLUMN USU_SENHA TYPE VARCHAR(200);
