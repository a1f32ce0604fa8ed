<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Comprovante de Inscrição</title></head>
<body>
<table>
<tr><td><font>NÚMERO DE INSCRIÇÃO</font><br><font><b>11.222.333/0001-81</b></font></td></tr>
<tr><td><font>NOME EMPRESARIAL</font><br><font><b>ALFA COMÉRCIO DE PEÇAS LTDA</b></font></td></tr>
<tr><td><font>TÍTULO DO ESTABELECIMENTO (NOME DE FANTASIA)</font><br><font><b>********</b></font></td></tr>
<tr><td><font>LOGRADOURO</font><br><font><b>R DAS FLORES</b></font></td>
<td><font>NÚMERO</font><br><font><b>1.250</b></font></td>
<td><font>COMPLEMENTO</font><br><font><b> SALA 2 </b></font></td></tr>
<tr><td><font>CEP</font><br><font><b>01.001-000</b></font></td>
<td><font>BAIRRO/DISTRITO</font><br><font><b>CENTRO</b></font></td>
<td><font>MUNICÍPIO</font><br><font><b>São Paulo</b></font></td>
<td><font>UF</font><br><font><b>SP</b></font></td></tr>
<tr><td><font>ENDEREÇO ELETRÔNICO</font><br><font><b>contato@alfa.com.br</b></font></td>
<td><font>TELEFONE</font><br><font><b>(11) 3333-4444</b></font></td></tr>
</table>
</body></html>
