<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Consulta Resumo</title></head>
<body>
<form id="aspnetForm" action="/resumo.html" method="get">
<label for="ctl00_ContentPlaceHolder1_txtChaveAcessoResumo">Chave de Acesso</label>
<input type="text" name="chave" id="ctl00_ContentPlaceHolder1_txtChaveAcessoResumo" maxlength="44">
<div class="captcha">[verificação humana]</div>
<input type="submit" id="btnConsultar" value="Continuar">
</form>
</body></html>
