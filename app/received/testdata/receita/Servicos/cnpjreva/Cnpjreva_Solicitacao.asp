<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Emissão de Comprovante de Inscrição</title></head>
<body>
<form action="Cnpjreva_Comprovante.asp" method="post">
<div class="captcha">[verificação humana]</div>
<button type="submit" id="consultar">Consultar</button>
</form>
</body></html>
