-- Sample product list of the barcode templates (Template/바코드.adb). The barcodes are the
-- twelve digits of EAN-13 codes (the check digit is computed when printed).
PRAGMA application_id = 1414941775;
CREATE TABLE [DATA1] (
  [wlIndex] INTEGER CONSTRAINT [wlIndex] PRIMARY KEY AUTOINCREMENT,
  [wlPrnSel] BOOLEAN DEFAULT 1,
  [wlPrnCount] SMALLINT DEFAULT 1,
  [상품명] VARCHAR(255), [규격] VARCHAR(255), [바코드] VARCHAR(255),
  [가격] VARCHAR(255), [품번] VARCHAR(255)
);
INSERT INTO [DATA1] ([wlPrnSel],[wlPrnCount],[상품명],[규격],[바코드],[가격],[품번]) VALUES
 (1, 1, '유기농 현미 4kg', '4kg', '880123400001', '18,900원', 'RC-0401'),
 (1, 1, '제주 감귤 주스', '1.5L', '880123400002', '4,500원', 'JU-1502'),
 (1, 1, '국산 참기름', '350ml', '880123400003', '12,000원', 'OL-0350'),
 (1, 1, '볶음 땅콩 견과', '500g', '880123400004', '7,800원', 'NT-0500'),
 (1, 1, '무농약 녹차 티백', '50개입', '880123400005', '6,300원', 'TE-0050'),
 (1, 1, '전통 고추장', '1kg', '880123400006', '9,900원', 'SC-1000');
