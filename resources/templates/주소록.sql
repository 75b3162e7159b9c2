-- Sample address list of the address templates (Template/주소록.adb): table DATA1 with the
-- program's own columns, then the address fields. People and telephone numbers are made up.
PRAGMA application_id = 1414941775;
CREATE TABLE [DATA1] (
  [wlIndex] INTEGER CONSTRAINT [wlIndex] PRIMARY KEY AUTOINCREMENT,
  [wlPrnSel] BOOLEAN DEFAULT 1,
  [wlPrnCount] SMALLINT DEFAULT 1,
  [이름] VARCHAR(255), [직위] VARCHAR(255), [상호] VARCHAR(255),
  [주소1] VARCHAR(255), [주소2] VARCHAR(255), [우편번호] VARCHAR(255),
  [전화번호] VARCHAR(255), [fax번호] VARCHAR(255)
);
INSERT INTO [DATA1] ([wlPrnSel],[wlPrnCount],[이름],[직위],[상호],[주소1],[주소2],[우편번호],[전화번호],[fax번호]) VALUES
 (1, 1, '김민준', '과장', '한빛무역', '서울특별시 중구 태평로1가 31', '한빛빌딩 7층', '100-744', '02-555-0101', '02-555-0102'),
 (1, 1, '이서연', '대리', '푸른들식품', '부산광역시 해운대구 우동 1408', '센텀리더스마크 1203호', '612-020', '051-555-0133', ''),
 (1, 1, '박도윤', '대표', '도윤인쇄', '대구광역시 중구 동인동2가 41-5', '', '700-422', '053-555-0177', '053-555-0178'),
 (1, 1, '최지우', '팀장', '새봄교육', '경기도 수원시 장안구 정자동 111', '새봄타워 4층', '440-300', '031-555-0190', ''),
 (1, 1, '정하은', '', '', '인천광역시 남동구 구월동 1138', '구월아파트 105동 1402호', '405-220', '032-555-0145', ''),
 (1, 1, '강시우', '연구원', '다온기술', '대전광역시 유성구 궁동 220', '창업보육센터 301호', '305-764', '042-555-0112', ''),
 (1, 1, '윤지아', '실장', '은하디자인', '광주광역시 서구 치평동 1200', '', '502-839', '062-555-0166', '062-555-0167'),
 (1, 1, '조현우', '부장', '한결물산', '경상남도 창원시 의창구 용호동 7-1', '용호빌딩 2층', '641-846', '055-555-0122', '');
