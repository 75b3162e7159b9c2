-- Sample rows of the postal-code table (ZIP.MDB, table "Zip"): a modest sample, not a full table.
-- Real six-digit postal codes of the system in use before August 2015 (three digits, "-", three
-- digits), taken row for row, unchanged but for the layout, from an edition of Korea Post's
-- postal-code list (ZIPCODE, SIDO, GUGUN, DONG, RI, BLDG, BUNJI) as it has been republished.
-- Whole dong, eup and myeon blocks were taken, chosen so that every row shape the finder handles
-- occurs: dong rows, lot ranges, single lots, mountain lots (산), lots with sub-numbers, buildings,
-- apartments with building-number ranges, "…가" dongs, ri rows, ri with buildings and post-office
-- boxes, numbered and unnumbered post-office box offices, and districts written with their city.
-- Layout: Zip4 = RI and BLDG joined by a space; Zip5 = BUNJI with its parentheses and the word
-- "동" of apartment building numbers removed ("(1∼6동)" → "1∼6", "62-(1∼3)" → "62-1∼3").
-- tavlo-zip import applies the same layout when it loads a full table.


-- 서울 강남구 개포1동
INSERT INTO [Zip] VALUES ('135-806', '서울', '강남구', '개포1동', '경남아파트', NULL);
INSERT INTO [Zip] VALUES ('135-807', '서울', '강남구', '개포1동', '우성3차아파트', '1∼6');
INSERT INTO [Zip] VALUES ('135-806', '서울', '강남구', '개포1동', '우성9차아파트', '901∼902');
INSERT INTO [Zip] VALUES ('135-770', '서울', '강남구', '개포1동', '주공아파트', '1∼16');
INSERT INTO [Zip] VALUES ('135-805', '서울', '강남구', '개포1동', '주공아파트', '17∼40');
INSERT INTO [Zip] VALUES ('135-966', '서울', '강남구', '개포1동', '주공아파트', '41∼85');
INSERT INTO [Zip] VALUES ('135-807', '서울', '강남구', '개포1동', '주공아파트', '86∼103');
INSERT INTO [Zip] VALUES ('135-805', '서울', '강남구', '개포1동', '주공아파트', '104∼125');
INSERT INTO [Zip] VALUES ('135-807', '서울', '강남구', '개포1동', '현대1차아파트', '101∼106');
INSERT INTO [Zip] VALUES ('135-805', '서울', '강남구', '개포1동', NULL, '565');
INSERT INTO [Zip] VALUES ('135-806', '서울', '강남구', '개포1동', NULL, '649∼651');
INSERT INTO [Zip] VALUES ('135-807', '서울', '강남구', '개포1동', NULL, '652∼653');
INSERT INTO [Zip] VALUES ('135-810', '서울', '강남구', '개포1동', NULL, '660');
INSERT INTO [Zip] VALUES ('135-241', '서울', '강남구', '개포1동', NULL, NULL);

-- 서울 강남구 도곡1동
INSERT INTO [Zip] VALUES ('135-720', '서울', '강남구', '도곡1동', '강남세브란스병원', NULL);
INSERT INTO [Zip] VALUES ('135-504', '서울', '강남구', '도곡1동', '경남아파트', '101∼104');
INSERT INTO [Zip] VALUES ('135-857', '서울', '강남구', '도곡1동', '도곡1차아이파크아파트', '101∼105');
INSERT INTO [Zip] VALUES ('135-503', '서울', '강남구', '도곡1동', '도곡한신아파트', '1∼5');
INSERT INTO [Zip] VALUES ('135-857', '서울', '강남구', '도곡1동', '삼익아파트', NULL);
INSERT INTO [Zip] VALUES ('135-858', '서울', '강남구', '도곡1동', '역삼럭키아파트', NULL);
INSERT INTO [Zip] VALUES ('135-739', '서울', '강남구', '도곡1동', '텔슨벤처타워', NULL);
INSERT INTO [Zip] VALUES ('135-857', '서울', '강남구', '도곡1동', '현대아파트', NULL);
INSERT INTO [Zip] VALUES ('135-504', '서울', '강남구', '도곡1동', NULL, '149∼204');
INSERT INTO [Zip] VALUES ('135-857', '서울', '강남구', '도곡1동', NULL, '540∼545');
INSERT INTO [Zip] VALUES ('135-858', '서울', '강남구', '도곡1동', NULL, '546∼554');
INSERT INTO [Zip] VALUES ('135-857', '서울', '강남구', '도곡1동', NULL, '862∼869');
INSERT INTO [Zip] VALUES ('135-858', '서울', '강남구', '도곡1동', NULL, '876');
INSERT INTO [Zip] VALUES ('135-857', '서울', '강남구', '도곡1동', NULL, '883∼884');
INSERT INTO [Zip] VALUES ('135-859', '서울', '강남구', '도곡1동', NULL, '892∼942');
INSERT INTO [Zip] VALUES ('135-860', '서울', '강남구', '도곡1동', NULL, '943∼957');
INSERT INTO [Zip] VALUES ('135-861', '서울', '강남구', '도곡1동', NULL, '959∼960');
INSERT INTO [Zip] VALUES ('135-857', '서울', '강남구', '도곡1동', NULL, '961∼962');
INSERT INTO [Zip] VALUES ('135-862', '서울', '강남구', '도곡1동', NULL, '964∼965');
INSERT INTO [Zip] VALUES ('135-504', '서울', '강남구', '도곡1동', NULL, '966');
INSERT INTO [Zip] VALUES ('135-857', '서울', '강남구', '도곡1동', NULL, '산6');
INSERT INTO [Zip] VALUES ('135-271', '서울', '강남구', '도곡1동', NULL, NULL);

-- 서울 강남구 역삼동
INSERT INTO [Zip] VALUES ('135-080', '서울', '강남구', '역삼동', NULL, NULL);

-- 서울 강남구 청담동
INSERT INTO [Zip] VALUES ('135-766', '서울', '강남구', '청담동', '금하빌딩', NULL);
INSERT INTO [Zip] VALUES ('135-765', '서울', '강남구', '청담동', '세신빌딩', NULL);
INSERT INTO [Zip] VALUES ('135-762', '서울', '강남구', '청담동', '에버원메디컬리조트', NULL);
INSERT INTO [Zip] VALUES ('135-767', '서울', '강남구', '청담동', '오미빌딩', NULL);
INSERT INTO [Zip] VALUES ('135-763', '서울', '강남구', '청담동', '은성빌딩', NULL);
INSERT INTO [Zip] VALUES ('135-761', '서울', '강남구', '청담동', '정화빌딩', NULL);
INSERT INTO [Zip] VALUES ('135-764', '서울', '강남구', '청담동', '청담빌딩', NULL);
INSERT INTO [Zip] VALUES ('135-948', '서울', '강남구', '청담동', NULL, '1∼5');
INSERT INTO [Zip] VALUES ('135-949', '서울', '강남구', '청담동', NULL, '6∼19');
INSERT INTO [Zip] VALUES ('135-950', '서울', '강남구', '청담동', NULL, '20∼35');
INSERT INTO [Zip] VALUES ('135-951', '서울', '강남구', '청담동', NULL, '36∼47');
INSERT INTO [Zip] VALUES ('135-952', '서울', '강남구', '청담동', NULL, '48∼61');
INSERT INTO [Zip] VALUES ('135-953', '서울', '강남구', '청담동', NULL, '62∼76');
INSERT INTO [Zip] VALUES ('135-954', '서울', '강남구', '청담동', NULL, '78∼91');
INSERT INTO [Zip] VALUES ('135-517', '서울', '강남구', '청담동', NULL, '92∼99');
INSERT INTO [Zip] VALUES ('135-956', '서울', '강남구', '청담동', NULL, '100∼106');
INSERT INTO [Zip] VALUES ('135-955', '서울', '강남구', '청담동', NULL, '107∼123');
INSERT INTO [Zip] VALUES ('135-957', '서울', '강남구', '청담동', NULL, '124∼132');
INSERT INTO [Zip] VALUES ('135-958', '서울', '강남구', '청담동', NULL, '133∼134');
INSERT INTO [Zip] VALUES ('135-959', '서울', '강남구', '청담동', NULL, '135∼143');
INSERT INTO [Zip] VALUES ('135-100', '서울', '강남구', '청담동', NULL, NULL);

-- 서울 강남구 무역센터우체국사서함
INSERT INTO [Zip] VALUES ('135-650', '서울', '강남구', '무역센터우체국사서함', NULL, '1∼99');
INSERT INTO [Zip] VALUES ('135-651', '서울', '강남구', '무역센터우체국사서함', NULL, '100∼199');
INSERT INTO [Zip] VALUES ('135-652', '서울', '강남구', '무역센터우체국사서함', NULL, '200∼299');

-- 서울 강남구 서울영동우체국사서함
INSERT INTO [Zip] VALUES ('135-660', '서울', '강남구', '서울영동우체국사서함', NULL, NULL);

-- 서울 종로구 광화문우체국사서함
INSERT INTO [Zip] VALUES ('110-600', '서울', '종로구', '광화문우체국사서함', NULL, '1∼99');
INSERT INTO [Zip] VALUES ('110-601', '서울', '종로구', '광화문우체국사서함', NULL, '100∼199');
INSERT INTO [Zip] VALUES ('110-602', '서울', '종로구', '광화문우체국사서함', NULL, '200∼299');
INSERT INTO [Zip] VALUES ('110-603', '서울', '종로구', '광화문우체국사서함', NULL, '300∼399');
INSERT INTO [Zip] VALUES ('110-604', '서울', '종로구', '광화문우체국사서함', NULL, '400∼499');
INSERT INTO [Zip] VALUES ('110-605', '서울', '종로구', '광화문우체국사서함', NULL, '500∼599');
INSERT INTO [Zip] VALUES ('110-606', '서울', '종로구', '광화문우체국사서함', NULL, '600∼699');
INSERT INTO [Zip] VALUES ('110-607', '서울', '종로구', '광화문우체국사서함', NULL, '700∼799');
INSERT INTO [Zip] VALUES ('110-608', '서울', '종로구', '광화문우체국사서함', NULL, '800∼899');
INSERT INTO [Zip] VALUES ('110-609', '서울', '종로구', '광화문우체국사서함', NULL, '900∼999');
INSERT INTO [Zip] VALUES ('110-610', '서울', '종로구', '광화문우체국사서함', NULL, '1000∼1099');
INSERT INTO [Zip] VALUES ('110-611', '서울', '종로구', '광화문우체국사서함', NULL, '1100∼1199');
INSERT INTO [Zip] VALUES ('110-612', '서울', '종로구', '광화문우체국사서함', NULL, '1200∼1299');
INSERT INTO [Zip] VALUES ('110-613', '서울', '종로구', '광화문우체국사서함', NULL, '1300∼1399');
INSERT INTO [Zip] VALUES ('110-614', '서울', '종로구', '광화문우체국사서함', NULL, '1400∼1499');
INSERT INTO [Zip] VALUES ('110-615', '서울', '종로구', '광화문우체국사서함', NULL, '1500∼1599');
INSERT INTO [Zip] VALUES ('110-616', '서울', '종로구', '광화문우체국사서함', NULL, '1600∼1699');
INSERT INTO [Zip] VALUES ('110-617', '서울', '종로구', '광화문우체국사서함', NULL, '1700∼1799');
INSERT INTO [Zip] VALUES ('110-618', '서울', '종로구', '광화문우체국사서함', NULL, '1800∼1899');
INSERT INTO [Zip] VALUES ('110-619', '서울', '종로구', '광화문우체국사서함', NULL, '1900∼2000');
INSERT INTO [Zip] VALUES ('110-620', '서울', '종로구', '광화문우체국사서함', NULL, '2001∼2099');
INSERT INTO [Zip] VALUES ('110-621', '서울', '종로구', '광화문우체국사서함', NULL, '2100∼2199');
INSERT INTO [Zip] VALUES ('110-622', '서울', '종로구', '광화문우체국사서함', NULL, '2200∼2299');
INSERT INTO [Zip] VALUES ('110-623', '서울', '종로구', '광화문우체국사서함', NULL, '2300∼2399');
INSERT INTO [Zip] VALUES ('110-624', '서울', '종로구', '광화문우체국사서함', NULL, '2400∼2499');

-- 서울 중구 신당1동
INSERT INTO [Zip] VALUES ('100-885', '서울', '중구', '신당1동', NULL, '193');
INSERT INTO [Zip] VALUES ('100-822', '서울', '중구', '신당1동', NULL, '197∼200');
INSERT INTO [Zip] VALUES ('100-886', '서울', '중구', '신당1동', NULL, '204');
INSERT INTO [Zip] VALUES ('100-887', '서울', '중구', '신당1동', NULL, '213∼217');
INSERT INTO [Zip] VALUES ('100-888', '서울', '중구', '신당1동', NULL, '226∼236');
INSERT INTO [Zip] VALUES ('100-823', '서울', '중구', '신당1동', NULL, '239∼248');
INSERT INTO [Zip] VALUES ('100-889', '서울', '중구', '신당1동', NULL, '249∼253');
INSERT INTO [Zip] VALUES ('100-823', '서울', '중구', '신당1동', NULL, '296∼302');
INSERT INTO [Zip] VALUES ('100-890', '서울', '중구', '신당1동', NULL, '304');
INSERT INTO [Zip] VALUES ('100-891', '서울', '중구', '신당1동', NULL, '305∼307');
INSERT INTO [Zip] VALUES ('100-832', '서울', '중구', '신당1동', NULL, '387∼393');
INSERT INTO [Zip] VALUES ('100-837', '서울', '중구', '신당1동', NULL, '771∼778');
INSERT INTO [Zip] VALUES ('100-451', '서울', '중구', '신당1동', NULL, NULL);

-- 서울 중구 신당2동
INSERT INTO [Zip] VALUES ('100-774', '서울', '중구', '신당2동', '선일빌딩', NULL);
INSERT INTO [Zip] VALUES ('100-776', '서울', '중구', '신당2동', '유유빌딩', NULL);
INSERT INTO [Zip] VALUES ('100-780', '서울', '중구', '신당2동', '조세통람사', NULL);
INSERT INTO [Zip] VALUES ('100-896', '서울', '중구', '신당2동', NULL, '295');
INSERT INTO [Zip] VALUES ('100-884', '서울', '중구', '신당2동', NULL, '308');
INSERT INTO [Zip] VALUES ('100-829', '서울', '중구', '신당2동', NULL, '336∼338');
INSERT INTO [Zip] VALUES ('100-828', '서울', '중구', '신당2동', NULL, '353∼365');
INSERT INTO [Zip] VALUES ('100-893', '서울', '중구', '신당2동', NULL, '370∼371');
INSERT INTO [Zip] VALUES ('100-834', '서울', '중구', '신당2동', NULL, '374∼386');
INSERT INTO [Zip] VALUES ('100-833', '서울', '중구', '신당2동', NULL, '394∼415');
INSERT INTO [Zip] VALUES ('100-834', '서울', '중구', '신당2동', NULL, '416∼425');
INSERT INTO [Zip] VALUES ('100-894', '서울', '중구', '신당2동', NULL, '426∼431');
INSERT INTO [Zip] VALUES ('100-835', '서울', '중구', '신당2동', NULL, '432');
INSERT INTO [Zip] VALUES ('100-838', '서울', '중구', '신당2동', NULL, '821∼831');
INSERT INTO [Zip] VALUES ('100-834', '서울', '중구', '신당2동', NULL, '산24');
INSERT INTO [Zip] VALUES ('100-452', '서울', '중구', '신당2동', NULL, NULL);

-- 서울 중구 신당3동
INSERT INTO [Zip] VALUES ('100-754', '서울', '중구', '신당3동', '남산타운아파트', '1∼21');
INSERT INTO [Zip] VALUES ('100-779', '서울', '중구', '신당3동', '남산타운아파트', '22∼42');
INSERT INTO [Zip] VALUES ('100-895', '서울', '중구', '신당3동', NULL, '309');
INSERT INTO [Zip] VALUES ('100-827', '서울', '중구', '신당3동', NULL, '346');
INSERT INTO [Zip] VALUES ('100-827', '서울', '중구', '신당3동', NULL, '349');
INSERT INTO [Zip] VALUES ('100-830', '서울', '중구', '신당3동', NULL, '366');
INSERT INTO [Zip] VALUES ('100-827', '서울', '중구', '신당3동', NULL, '367∼368');
INSERT INTO [Zip] VALUES ('100-841', '서울', '중구', '신당3동', NULL, '369');
INSERT INTO [Zip] VALUES ('100-840', '서울', '중구', '신당3동', NULL, '372∼373');
INSERT INTO [Zip] VALUES ('100-453', '서울', '중구', '신당3동', NULL, NULL);

-- 서울 중구 신당4동
INSERT INTO [Zip] VALUES ('100-763', '서울', '중구', '신당4동', '삼성아파트', NULL);
INSERT INTO [Zip] VALUES ('100-761', '서울', '중구', '신당4동', '약수하이츠아파트', NULL);
INSERT INTO [Zip] VALUES ('100-825', '서울', '중구', '신당4동', NULL, '310∼330');
INSERT INTO [Zip] VALUES ('100-826', '서울', '중구', '신당4동', NULL, '331∼335');
INSERT INTO [Zip] VALUES ('100-826', '서울', '중구', '신당4동', NULL, '340∼345');
INSERT INTO [Zip] VALUES ('100-826', '서울', '중구', '신당4동', NULL, '347∼348');
INSERT INTO [Zip] VALUES ('100-454', '서울', '중구', '신당4동', NULL, NULL);

-- 서울 중구 신당5동
INSERT INTO [Zip] VALUES ('100-789', '서울', '중구', '신당5동', '도로교통공단', NULL);
INSERT INTO [Zip] VALUES ('100-734', '서울', '중구', '신당5동', '한진그랑빌아파트', '102∼104');
INSERT INTO [Zip] VALUES ('100-817', '서울', '중구', '신당5동', NULL, '2∼12');
INSERT INTO [Zip] VALUES ('100-831', '서울', '중구', '신당5동', NULL, '52');
INSERT INTO [Zip] VALUES ('100-817', '서울', '중구', '신당5동', NULL, '59');
INSERT INTO [Zip] VALUES ('100-818', '서울', '중구', '신당5동', NULL, '65∼79');
INSERT INTO [Zip] VALUES ('100-819', '서울', '중구', '신당5동', NULL, '101∼156');
INSERT INTO [Zip] VALUES ('100-820', '서울', '중구', '신당5동', NULL, '157∼160');
INSERT INTO [Zip] VALUES ('100-821', '서울', '중구', '신당5동', NULL, '161∼170');
INSERT INTO [Zip] VALUES ('100-836', '서울', '중구', '신당5동', NULL, '436∼770');
INSERT INTO [Zip] VALUES ('100-455', '서울', '중구', '신당5동', NULL, NULL);

-- 서울 중구 신당6동
INSERT INTO [Zip] VALUES ('100-746', '서울', '중구', '신당6동', '신당푸르지오아파트', NULL);
INSERT INTO [Zip] VALUES ('100-781', '서울', '중구', '신당6동', '현대아파트', NULL);
INSERT INTO [Zip] VALUES ('100-815', '서울', '중구', '신당6동', NULL, '41∼44');
INSERT INTO [Zip] VALUES ('100-816', '서울', '중구', '신당6동', NULL, '45∼47');
INSERT INTO [Zip] VALUES ('100-897', '서울', '중구', '신당6동', NULL, '48∼51');
INSERT INTO [Zip] VALUES ('100-816', '서울', '중구', '신당6동', NULL, '54∼58');
INSERT INTO [Zip] VALUES ('100-816', '서울', '중구', '신당6동', NULL, '61∼62');
INSERT INTO [Zip] VALUES ('100-816', '서울', '중구', '신당6동', NULL, '270∼273');
INSERT INTO [Zip] VALUES ('100-816', '서울', '중구', '신당6동', NULL, '276∼281');
INSERT INTO [Zip] VALUES ('100-824', '서울', '중구', '신당6동', NULL, '282∼294');
INSERT INTO [Zip] VALUES ('100-815', '서울', '중구', '신당6동', NULL, '832∼838');
INSERT INTO [Zip] VALUES ('100-882', '서울', '중구', '신당6동', NULL, '846');
INSERT INTO [Zip] VALUES ('100-815', '서울', '중구', '신당6동', NULL, '산16∼17');
INSERT INTO [Zip] VALUES ('100-456', '서울', '중구', '신당6동', NULL, NULL);

-- 서울 중구 신당동
INSERT INTO [Zip] VALUES ('100-450', '서울', '중구', '신당동', NULL, NULL);

-- 서울 중구 을지로1가
INSERT INTO [Zip] VALUES ('100-782', '서울', '중구', '을지로1가', '삼성화재빌딩', NULL);
INSERT INTO [Zip] VALUES ('100-719', '서울', '중구', '을지로1가', '하나은행빌딩', NULL);
INSERT INTO [Zip] VALUES ('100-842', '서울', '중구', '을지로1가', NULL, '1∼86');
INSERT INTO [Zip] VALUES ('100-843', '서울', '중구', '을지로1가', NULL, '87∼101');
INSERT INTO [Zip] VALUES ('100-191', '서울', '중구', '을지로1가', NULL, NULL);

-- 서울 중구 을지로2가
INSERT INTO [Zip] VALUES ('100-999', '서울', '중구', '을지로2가', 'SK텔레콤빌딩', NULL);
INSERT INTO [Zip] VALUES ('100-787', '서울', '중구', '을지로2가', '내외빌딩', NULL);
INSERT INTO [Zip] VALUES ('100-793', '서울', '중구', '을지로2가', '외환은행본점', NULL);
INSERT INTO [Zip] VALUES ('100-758', '서울', '중구', '을지로2가', '중소기업은행본점', NULL);
INSERT INTO [Zip] VALUES ('100-720', '서울', '중구', '을지로2가', '하나은행별관빌딩', NULL);
INSERT INTO [Zip] VALUES ('100-844', '서울', '중구', '을지로2가', NULL, '1∼87');
INSERT INTO [Zip] VALUES ('100-845', '서울', '중구', '을지로2가', NULL, '88∼199');
INSERT INTO [Zip] VALUES ('100-192', '서울', '중구', '을지로2가', NULL, NULL);

-- 부산 남구 용호3동
INSERT INTO [Zip] VALUES ('608-769', '부산', '남구', '용호3동', '경동아파트', NULL);
INSERT INTO [Zip] VALUES ('608-770', '부산', '남구', '용호3동', '대광타워아파트', NULL);
INSERT INTO [Zip] VALUES ('608-831', '부산', '남구', '용호3동', NULL, '1∼37');
INSERT INTO [Zip] VALUES ('608-831', '부산', '남구', '용호3동', NULL, '84∼90');
INSERT INTO [Zip] VALUES ('608-831', '부산', '남구', '용호3동', NULL, '363∼368');
INSERT INTO [Zip] VALUES ('608-831', '부산', '남구', '용호3동', NULL, '371∼372');
INSERT INTO [Zip] VALUES ('608-835', '부산', '남구', '용호3동', NULL, '373∼385');
INSERT INTO [Zip] VALUES ('608-835', '부산', '남구', '용호3동', NULL, '388∼389');
INSERT INTO [Zip] VALUES ('608-834', '부산', '남구', '용호3동', NULL, '390∼394');
INSERT INTO [Zip] VALUES ('608-836', '부산', '남구', '용호3동', NULL, '397∼405');
INSERT INTO [Zip] VALUES ('608-834', '부산', '남구', '용호3동', NULL, '410∼412');
INSERT INTO [Zip] VALUES ('608-836', '부산', '남구', '용호3동', NULL, '425∼478');
INSERT INTO [Zip] VALUES ('608-831', '부산', '남구', '용호3동', NULL, '488∼492');
INSERT INTO [Zip] VALUES ('608-835', '부산', '남구', '용호3동', NULL, '493∼515');
INSERT INTO [Zip] VALUES ('608-836', '부산', '남구', '용호3동', NULL, '산1');
INSERT INTO [Zip] VALUES ('608-836', '부산', '남구', '용호3동', NULL, '산3∼42');
INSERT INTO [Zip] VALUES ('608-093', '부산', '남구', '용호3동', NULL, NULL);

-- 부산 동구 범일1동
INSERT INTO [Zip] VALUES ('601-751', '부산', '동구', '범일1동', '한성기린아파트', NULL);
INSERT INTO [Zip] VALUES ('601-802', '부산', '동구', '범일1동', NULL, '54∼61');
INSERT INTO [Zip] VALUES ('601-802', '부산', '동구', '범일1동', NULL, '62-1∼3');
INSERT INTO [Zip] VALUES ('601-802', '부산', '동구', '범일1동', NULL, '62-572∼576');
INSERT INTO [Zip] VALUES ('601-804', '부산', '동구', '범일1동', NULL, '62-714∼747');
INSERT INTO [Zip] VALUES ('601-802', '부산', '동구', '범일1동', NULL, '63∼66');
INSERT INTO [Zip] VALUES ('601-804', '부산', '동구', '범일1동', NULL, '67');
INSERT INTO [Zip] VALUES ('601-804', '부산', '동구', '범일1동', NULL, '70∼222');
INSERT INTO [Zip] VALUES ('601-804', '부산', '동구', '범일1동', NULL, '1311∼1337');
INSERT INTO [Zip] VALUES ('601-802', '부산', '동구', '범일1동', NULL, '1338∼1350');
INSERT INTO [Zip] VALUES ('601-804', '부산', '동구', '범일1동', NULL, '1351∼1399');
INSERT INTO [Zip] VALUES ('601-841', '부산', '동구', '범일1동', NULL, '1415-9');
INSERT INTO [Zip] VALUES ('601-841', '부산', '동구', '범일1동', NULL, '1415-11∼20');
INSERT INTO [Zip] VALUES ('601-841', '부산', '동구', '범일1동', NULL, '1415-22∼55');
INSERT INTO [Zip] VALUES ('601-841', '부산', '동구', '범일1동', NULL, '1415-60∼65');
INSERT INTO [Zip] VALUES ('601-841', '부산', '동구', '범일1동', NULL, '1415-82');
INSERT INTO [Zip] VALUES ('601-841', '부산', '동구', '범일1동', NULL, '1415-85∼97');
INSERT INTO [Zip] VALUES ('601-841', '부산', '동구', '범일1동', NULL, '1450-1∼60');
INSERT INTO [Zip] VALUES ('601-841', '부산', '동구', '범일1동', NULL, '1450-81∼92');
INSERT INTO [Zip] VALUES ('601-061', '부산', '동구', '범일1동', NULL, NULL);

-- 강원 동해시 천곡동
INSERT INTO [Zip] VALUES ('240-702', '강원', '동해시', '천곡동', '동해경찰서', NULL);
INSERT INTO [Zip] VALUES ('240-701', '강원', '동해시', '천곡동', '동해시청', NULL);
INSERT INTO [Zip] VALUES ('240-010', '강원', '동해시', '천곡동', '동해우체국', NULL);
INSERT INTO [Zip] VALUES ('240-727', '강원', '동해시', '천곡동', '롯데아파트', NULL);
INSERT INTO [Zip] VALUES ('240-735', '강원', '동해시', '천곡동', '센트로빌아파트', NULL);
INSERT INTO [Zip] VALUES ('240-722', '강원', '동해시', '천곡동', '주공1차아파트', '1∼9');
INSERT INTO [Zip] VALUES ('240-735', '강원', '동해시', '천곡동', '주공2차아파트', '201∼206');
INSERT INTO [Zip] VALUES ('240-722', '강원', '동해시', '천곡동', '주공3차아파트', '301∼310');
INSERT INTO [Zip] VALUES ('240-725', '강원', '동해시', '천곡동', '주공4차아파트', '401∼419');
INSERT INTO [Zip] VALUES ('240-726', '강원', '동해시', '천곡동', '주공5차아파트', '501∼507');
INSERT INTO [Zip] VALUES ('240-736', '강원', '동해시', '천곡동', '주공6차아파트', '601∼606');
INSERT INTO [Zip] VALUES ('240-734', '강원', '동해시', '천곡동', '한양아파트', NULL);
INSERT INTO [Zip] VALUES ('240-734', '강원', '동해시', '천곡동', '한움빌리지아파트', NULL);
INSERT INTO [Zip] VALUES ('240-727', '강원', '동해시', '천곡동', '현대아파트', NULL);
INSERT INTO [Zip] VALUES ('240-715', '강원', '동해시', '천곡동', '흥국생명빌딩', NULL);
INSERT INTO [Zip] VALUES ('240-807', '강원', '동해시', '천곡동', NULL, '1∼306');
INSERT INTO [Zip] VALUES ('240-808', '강원', '동해시', '천곡동', NULL, '307∼420');
INSERT INTO [Zip] VALUES ('240-809', '강원', '동해시', '천곡동', NULL, '421∼780');
INSERT INTO [Zip] VALUES ('240-810', '강원', '동해시', '천곡동', NULL, '781∼790');
INSERT INTO [Zip] VALUES ('240-811', '강원', '동해시', '천곡동', NULL, '791∼794');
INSERT INTO [Zip] VALUES ('240-810', '강원', '동해시', '천곡동', NULL, '795∼825');
INSERT INTO [Zip] VALUES ('240-812', '강원', '동해시', '천곡동', NULL, '826∼994');
INSERT INTO [Zip] VALUES ('240-807', '강원', '동해시', '천곡동', NULL, '995∼1043');
INSERT INTO [Zip] VALUES ('240-809', '강원', '동해시', '천곡동', NULL, '1044∼1073');
INSERT INTO [Zip] VALUES ('240-810', '강원', '동해시', '천곡동', NULL, '1074∼1200');
INSERT INTO [Zip] VALUES ('240-010', '강원', '동해시', '천곡동', NULL, NULL);

-- 강원 삼척시 도계읍
INSERT INTO [Zip] VALUES ('245-901', '강원', '삼척시', '도계읍', '고사리', NULL);
INSERT INTO [Zip] VALUES ('245-902', '강원', '삼척시', '도계읍', '구사리', NULL);
INSERT INTO [Zip] VALUES ('245-904', '강원', '삼척시', '도계읍', '늑구리', NULL);
INSERT INTO [Zip] VALUES ('245-905', '강원', '삼척시', '도계읍', '도계1리', NULL);
INSERT INTO [Zip] VALUES ('245-905', '강원', '삼척시', '도계읍', '도계2리', NULL);
INSERT INTO [Zip] VALUES ('245-905', '강원', '삼척시', '도계읍', '도계3리', NULL);
INSERT INTO [Zip] VALUES ('245-906', '강원', '삼척시', '도계읍', '도계4리', NULL);
INSERT INTO [Zip] VALUES ('245-906', '강원', '삼척시', '도계읍', '도계5리', NULL);
INSERT INTO [Zip] VALUES ('245-781', '강원', '삼척시', '도계읍', '도계리 달전경동아파트', '12∼22');
INSERT INTO [Zip] VALUES ('245-905', '강원', '삼척시', '도계읍', '도계리', NULL);
INSERT INTO [Zip] VALUES ('245-904', '강원', '삼척시', '도계읍', '마교리', NULL);
INSERT INTO [Zip] VALUES ('245-901', '강원', '삼척시', '도계읍', '무건리', NULL);
INSERT INTO [Zip] VALUES ('245-901', '강원', '삼척시', '도계읍', '발이리', NULL);
INSERT INTO [Zip] VALUES ('245-901', '강원', '삼척시', '도계읍', '산기리', NULL);
INSERT INTO [Zip] VALUES ('245-907', '강원', '삼척시', '도계읍', '상덕리', NULL);
INSERT INTO [Zip] VALUES ('245-783', '강원', '삼척시', '도계읍', '새마을아파트', NULL);
INSERT INTO [Zip] VALUES ('245-902', '강원', '삼척시', '도계읍', '신리', NULL);
INSERT INTO [Zip] VALUES ('245-903', '강원', '삼척시', '도계읍', '심포리', NULL);
INSERT INTO [Zip] VALUES ('245-907', '강원', '삼척시', '도계읍', '재도리', NULL);
INSERT INTO [Zip] VALUES ('245-908', '강원', '삼척시', '도계읍', '전두리', NULL);
INSERT INTO [Zip] VALUES ('245-904', '강원', '삼척시', '도계읍', '점리', NULL);
INSERT INTO [Zip] VALUES ('245-901', '강원', '삼척시', '도계읍', '차구리', NULL);
INSERT INTO [Zip] VALUES ('245-901', '강원', '삼척시', '도계읍', '하고사리', NULL);
INSERT INTO [Zip] VALUES ('245-901', '강원', '삼척시', '도계읍', '한내리', NULL);
INSERT INTO [Zip] VALUES ('245-782', '강원', '삼척시', '도계읍', '협동아파트', NULL);
INSERT INTO [Zip] VALUES ('245-710', '강원', '삼척시', '도계읍', '황조리 강원대학교삼척제2캠퍼스', NULL);
INSERT INTO [Zip] VALUES ('245-907', '강원', '삼척시', '도계읍', '황조리', NULL);
INSERT INTO [Zip] VALUES ('245-909', '강원', '삼척시', '도계읍', '흥전리', NULL);
INSERT INTO [Zip] VALUES ('245-900', '강원', '삼척시', '도계읍', NULL, NULL);

-- 강원 삼척시 가곡면
INSERT INTO [Zip] VALUES ('245-811', '강원', '삼척시', '가곡면', '동활리', NULL);
INSERT INTO [Zip] VALUES ('245-812', '강원', '삼척시', '가곡면', '오목리', NULL);
INSERT INTO [Zip] VALUES ('245-812', '강원', '삼척시', '가곡면', '오저리', NULL);
INSERT INTO [Zip] VALUES ('245-813', '강원', '삼척시', '가곡면', '탕곡리', NULL);
INSERT INTO [Zip] VALUES ('245-811', '강원', '삼척시', '가곡면', '풍곡리', NULL);
INSERT INTO [Zip] VALUES ('245-810', '강원', '삼척시', '가곡면', NULL, NULL);

-- 경기 고양시 일산동구 식사동
INSERT INTO [Zip] VALUES ('410-773', '경기', '고양시 일산동구', '식사동', '동국대학교일산병원', NULL);
INSERT INTO [Zip] VALUES ('410-763', '경기', '고양시 일산동구', '식사동', '위시티일산블루밍3단지아파트', '301∼316');
INSERT INTO [Zip] VALUES ('410-765', '경기', '고양시 일산동구', '식사동', '위시티일산블루밍5단지아파트', '501∼508');
INSERT INTO [Zip] VALUES ('410-711', '경기', '고양시 일산동구', '식사동', '위시티일산자이1단지아파트', '101∼111');
INSERT INTO [Zip] VALUES ('410-762', '경기', '고양시 일산동구', '식사동', '위시티일산자이2단지아파트', '201∼218');
INSERT INTO [Zip] VALUES ('410-764', '경기', '고양시 일산동구', '식사동', '위시티일산자이4단지아파트', '401∼412');
INSERT INTO [Zip] VALUES ('410-774', '경기', '고양시 일산동구', '식사동', '은행마을2단지아파트', '201∼209');
INSERT INTO [Zip] VALUES ('410-774', '경기', '고양시 일산동구', '식사동', '은행마을3단지아파트', '301∼308');
INSERT INTO [Zip] VALUES ('410-820', '경기', '고양시 일산동구', '식사동', NULL, '1∼199');
INSERT INTO [Zip] VALUES ('410-821', '경기', '고양시 일산동구', '식사동', NULL, '200∼299');
INSERT INTO [Zip] VALUES ('410-820', '경기', '고양시 일산동구', '식사동', NULL, '300∼399');
INSERT INTO [Zip] VALUES ('410-821', '경기', '고양시 일산동구', '식사동', NULL, '400∼622');
INSERT INTO [Zip] VALUES ('410-820', '경기', '고양시 일산동구', '식사동', NULL, '623∼999');
INSERT INTO [Zip] VALUES ('410-821', '경기', '고양시 일산동구', '식사동', NULL, '1000∼9999');
INSERT INTO [Zip] VALUES ('410-050', '경기', '고양시 일산동구', '식사동', NULL, NULL);

-- 경기 양평군 양평읍
INSERT INTO [Zip] VALUES ('476-801', '경기', '양평군', '양평읍', '공흥1리', NULL);
INSERT INTO [Zip] VALUES ('476-802', '경기', '양평군', '양평읍', '공흥2리', NULL);
INSERT INTO [Zip] VALUES ('476-706', '경기', '양평군', '양평읍', '공흥2리 주공아파트', NULL);
INSERT INTO [Zip] VALUES ('476-803', '경기', '양평군', '양평읍', '공흥3리', NULL);
INSERT INTO [Zip] VALUES ('476-801', '경기', '양평군', '양평읍', '공흥리', NULL);
INSERT INTO [Zip] VALUES ('476-701', '경기', '양평군', '양평읍', '그린아파트', NULL);
INSERT INTO [Zip] VALUES ('476-702', '경기', '양평군', '양평읍', '금광아파트', NULL);
INSERT INTO [Zip] VALUES ('476-801', '경기', '양평군', '양평읍', '대흥리', NULL);
INSERT INTO [Zip] VALUES ('476-803', '경기', '양평군', '양평읍', '덕평리', NULL);
INSERT INTO [Zip] VALUES ('476-809', '경기', '양평군', '양평읍', '덕평리 사서함', '91-9');
INSERT INTO [Zip] VALUES ('476-804', '경기', '양평군', '양평읍', '도곡리', NULL);
INSERT INTO [Zip] VALUES ('476-707', '경기', '양평군', '양평읍', '백안리 벽산블루밍1단지아파트', '101∼108');
INSERT INTO [Zip] VALUES ('476-707', '경기', '양평군', '양평읍', '백안리 벽산블루밍2단지아파트', '201∼207');
INSERT INTO [Zip] VALUES ('476-809', '경기', '양평군', '양평읍', '백안리 사서함', '91-11');
INSERT INTO [Zip] VALUES ('476-808', '경기', '양평군', '양평읍', '백안리', NULL);
INSERT INTO [Zip] VALUES ('476-801', '경기', '양평군', '양평읍', '봉성리', NULL);
INSERT INTO [Zip] VALUES ('476-803', '경기', '양평군', '양평읍', '신애리', NULL);
INSERT INTO [Zip] VALUES ('476-809', '경기', '양평군', '양평읍', '신애리 사서함', '91-31');
INSERT INTO [Zip] VALUES ('476-802', '경기', '양평군', '양평읍', '양근1리', NULL);
INSERT INTO [Zip] VALUES ('476-805', '경기', '양평군', '양평읍', '양근2리', NULL);
INSERT INTO [Zip] VALUES ('476-805', '경기', '양평군', '양평읍', '양근3리', NULL);
INSERT INTO [Zip] VALUES ('476-806', '경기', '양평군', '양평읍', '양근4리', NULL);
INSERT INTO [Zip] VALUES ('476-806', '경기', '양평군', '양평읍', '양근5리', NULL);
INSERT INTO [Zip] VALUES ('476-802', '경기', '양평군', '양평읍', '양근6리', NULL);
INSERT INTO [Zip] VALUES ('476-805', '경기', '양평군', '양평읍', '양근7리', NULL);
INSERT INTO [Zip] VALUES ('476-802', '경기', '양평군', '양평읍', '양근8리', NULL);
INSERT INTO [Zip] VALUES ('476-802', '경기', '양평군', '양평읍', '양근9리', NULL);
INSERT INTO [Zip] VALUES ('476-806', '경기', '양평군', '양평읍', '양근10리', NULL);
INSERT INTO [Zip] VALUES ('476-704', '경기', '양평군', '양평읍', '양근리 양평경찰서', NULL);
INSERT INTO [Zip] VALUES ('476-802', '경기', '양평군', '양평읍', '양근리', NULL);
INSERT INTO [Zip] VALUES ('476-703', '경기', '양평군', '양평읍', '양평군청', NULL);
INSERT INTO [Zip] VALUES ('476-800', '경기', '양평군', '양평읍', '양평우체국', NULL);
INSERT INTO [Zip] VALUES ('476-803', '경기', '양평군', '양평읍', '오빈리', NULL);
INSERT INTO [Zip] VALUES ('476-809', '경기', '양평군', '양평읍', '오빈리 사서함', '91-3');
INSERT INTO [Zip] VALUES ('476-801', '경기', '양평군', '양평읍', '원덕리', NULL);
INSERT INTO [Zip] VALUES ('476-804', '경기', '양평군', '양평읍', '창대리', NULL);
INSERT INTO [Zip] VALUES ('476-809', '경기', '양평군', '양평읍', '창대리 사서함', '91-4∼13');
INSERT INTO [Zip] VALUES ('476-705', '경기', '양평군', '양평읍', '현대아파트', NULL);
INSERT INTO [Zip] VALUES ('476-804', '경기', '양평군', '양평읍', '회현리', NULL);
INSERT INTO [Zip] VALUES ('476-809', '경기', '양평군', '양평읍', '회현리 사서함', '91');
INSERT INTO [Zip] VALUES ('476-800', '경기', '양평군', '양평읍', NULL, NULL);

-- 경기 양평군 강상면
INSERT INTO [Zip] VALUES ('476-911', '경기', '양평군', '강상면', '교평1리', NULL);
INSERT INTO [Zip] VALUES ('476-912', '경기', '양평군', '강상면', '교평2리', NULL);
INSERT INTO [Zip] VALUES ('476-913', '경기', '양평군', '강상면', '교평3리', NULL);
INSERT INTO [Zip] VALUES ('476-911', '경기', '양평군', '강상면', '교평리', NULL);
INSERT INTO [Zip] VALUES ('476-912', '경기', '양평군', '강상면', '대석리', NULL);
INSERT INTO [Zip] VALUES ('476-913', '경기', '양평군', '강상면', '병산리', NULL);
INSERT INTO [Zip] VALUES ('476-912', '경기', '양평군', '강상면', '세월리', NULL);
INSERT INTO [Zip] VALUES ('476-913', '경기', '양평군', '강상면', '송학리', NULL);
INSERT INTO [Zip] VALUES ('476-911', '경기', '양평군', '강상면', '신화리', NULL);
INSERT INTO [Zip] VALUES ('476-911', '경기', '양평군', '강상면', '화양1리', NULL);
INSERT INTO [Zip] VALUES ('476-912', '경기', '양평군', '강상면', '화양2리', NULL);
INSERT INTO [Zip] VALUES ('476-911', '경기', '양평군', '강상면', '화양리', NULL);
INSERT INTO [Zip] VALUES ('476-910', '경기', '양평군', '강상면', NULL, NULL);
