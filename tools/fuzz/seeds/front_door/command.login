POST /vexo/ HTTP/1.1
Host: 127.0.0.1
Accept: */*
Cookie: session=SESSION-------------------------; path=/
Idempotency-Key: KEY-----------------------------
Content-Length: 95
Content-Type: application/x-www-form-urlencoded

uuid=DEVICE--------------------------&os=Linux&fcm_reg_id=&api=login&app_ver=137&dat_ver=1&pf=1