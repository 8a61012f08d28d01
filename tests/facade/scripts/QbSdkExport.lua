-- The platform SDK's exported facades and records, driven from Lua.
cases = {}

function cases.Records()
  local e = qbgame.QbError.FromMessage('{"errorCode":12}')
  assert(e.ErrorCode == 12 and e:GetUniErrorCode() == 0 and e.paymentError == nil)
  assert(qbgame.QbError.E(5):ToJsonString() == '{"errorCode":5,"uniCode":0}')
  assert(qbgame.QbError.E(7, "x"):GetExtra() == "x")
  assert(qbgame.QbError.FromMessage("[1]").ErrorCode == 9999)
  assert(qbgame.QbError.LM_LMID_UNLOGIN_ERROR == 2700)
  local p = qbgame.QbError.FromMessage('{"errorCode":8,"paymentError":"{\\"product_id\\":\\"g\\"}"}'):GetPaymentError()
  assert(p.ErrorProductId == "g" and p.ErrorNotMatchUid == nil)
  local only = qbgame.QbPaymentError.E()
  only.ErrorNotMatchUid = "u"
  assert(only:ToJsonString() == '{"productId":null}')
  local s = qbgame.QbSession.FromMessage('{"tdid":"t","session_key":"k"}')
  assert(s:GetTdid() == "t" and s.SessionKey == "k")
  assert(qbgame.QbSession.FromMessage("{}") == nil)
  local list = System.Collections.Generic.List_qbgame_QbProduct.New()
  local product = qbgame.QbProduct.New()
  product.ProductId = "gem"
  product.Price = 600
  list:Add(product)
  assert(list.Count == 1 and list[0]:GetProductId() == "gem" and list[0]:GetPrice() == 600)
  Record("records")
end

function cases.Facades()
  local sdk = qbgame.QbSdk.Instance
  assert(sdk:IsSdkInstalled() == false)
  sdk.GameId = "g1"
  assert(qbgame.QbSdk.Instance.GameId == "g1")
  sdk:setGameLanguage(qbgame.QbLanguage.French)
  qbgame.QbAccount.Instance:Login()
  local help = qbgame.QbHelpshift.Instance
  assert(qbgame.QbHelpshift.TdHelpshiftDefaultTheme == "lm_helpshift_reset_theme")
  help.OnRequestUnreadWithWebView = help.OnRequestUnreadWithWebView + function(message, err)
    Record("unread " .. message .. " " .. err.ErrorCode)
  end
  help:SetCustomTags('{"a":1}')
end

function cases.Session()
  local session = qbgame.QbAccount.Instance:GetSession()
  Record("session " .. session:GetTdid())
end
